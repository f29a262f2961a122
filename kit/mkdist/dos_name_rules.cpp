#include "kit/mkdist/dos_name_rules.h"

namespace mkdist {

namespace {

constexpr std::size_t base_length = 8;
constexpr std::size_t extension_length = 3;
constexpr std::size_t label_length = 11;

bool is_name_character(char character) {
  const auto code = static_cast<unsigned char>(character);
  if (code <= ' ') return false;
  switch (character) {
    case '"':
    case '*':
    case '+':
    case ',':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
    case '|':
    case '.':
      return false;
    default:
      return true;
  }
}

bool is_name_part(std::string_view part, std::size_t longest) {
  if (part.empty() || part.size() > longest) return false;
  for (char character : part) {
    if (!is_name_character(character)) return false;
  }
  return true;
}

}  // namespace

bool is_short_dos_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return is_name_part(name, base_length);
  return is_name_part(name.substr(0, dot), base_length) &&
         is_name_part(name.substr(dot + 1), extension_length);
}

bool is_dos_path_of_short_names(std::string_view path) {
  if (path.empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find_first_of("\\/", start);
    if (!is_short_dos_name(path.substr(start, end - start))) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool is_volume_label_of_load_line(std::string_view label) {
  if (label.empty() || label.size() > label_length) return false;
  for (char character : label) {
    const auto code = static_cast<unsigned char>(character);
    if (code <= ' ' || (character >= 'a' && character <= 'z')) return false;
  }
  return true;
}

}  // namespace mkdist

#include "kit/mkdist/dos_name_rules.h"

#include <cstddef>

#include "dos/dos_names.h"

namespace mkdist {

namespace {

constexpr std::size_t label_length = 11;

}  // namespace

bool is_short_dos_name(std::string_view name) {
  // The machine's own rule, and no blank: a script's words end at blanks. A separator is no
  // part of one name either.
  return name.find_first_of(" \\/") == std::string_view::npos && dos::is_dos_name(name);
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

#include "kit/pkunzip/options.h"

#include <cctype>

#include "dos/dos_names.h"

namespace unzip {
namespace {

std::vector<std::string> split_blanks(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char character : text) {
    if (character == ' ' || character == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += character;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

std::variant<Arguments, ArgumentError> parse_arguments(std::string_view tail) {
  Arguments arguments;
  const std::vector<std::string> words = split_blanks(tail);
  std::size_t index = 0;
  for (; index < words.size() && (words[index][0] == '-' || words[index][0] == '/'); ++index) {
    const std::string& word = words[index];
    if (word.size() == 1) return ArgumentError{"unknown option " + word};
    for (char letter : std::string_view(word).substr(1)) {
      switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'o':
          arguments.overwrite = Overwrite::yes;
          break;
        case 'd':
          arguments.directories = Directories::recreate;
          break;
        case 'e':
          arguments.action = Action::extract;
          break;
        case 't':
          arguments.action = Action::test;
          break;
        case 'v':
          arguments.action = Action::view;
          break;
        default:
          return ArgumentError{"unknown option " + std::string(1, word[0]) + letter};
      }
    }
  }
  if (index == words.size()) return ArgumentError{"no archive named"};
  arguments.archive = words[index++];
  arguments.rest.assign(words.begin() + static_cast<std::ptrdiff_t>(index), words.end());
  return arguments;
}

Selection select_target(const std::vector<std::string>& rest,
                        const std::function<bool(std::string_view)>& is_directory) {
  Selection selection;
  std::size_t first_name = 0;
  if (!rest.empty()) {
    const std::string& word = rest.front();
    const bool drive = word.size() >= 2 && word[1] == ':';
    if (drive || word.back() == '\\' || is_directory(word)) {
      selection.target = word;
      first_name = 1;
    }
  }
  selection.names.assign(rest.begin() + static_cast<std::ptrdiff_t>(first_name), rest.end());
  return selection;
}

std::string with_default_extension(std::string_view archive) {
  std::string result(archive);
  if (!dos::has_extension(archive)) result += ".ZIP";
  return result;
}

}  // namespace unzip

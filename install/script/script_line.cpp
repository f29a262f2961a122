#include "install/script/script_line.h"

#include <string_view>

namespace install {

namespace {

constexpr char blank = ' ';
constexpr char comment_mark = ';';

Text drive_root(char drive) {
  return Text(drive) + ":\\";
}

// The word that starts at FROM: up to the next blank or the end of the text. FROM moves past
// the blank that ends it.
Text next_word(std::string_view line, std::size_t& from) {
  if (from >= line.size()) return {};
  const std::size_t end = std::min(line.find(blank, from), line.size());
  const Text word(line.substr(from, end - from));
  from = end + 1;
  return word;
}

}  // namespace

Text normalise_script_line(const Text& file_line, char source_drive, char dest_drive) {
  Text line = file_line;
  if (line.view().find(comment_mark) != std::string_view::npos) {
    line = text_before(comment_mark, line);
  }
  line = trim_blanks(squeeze_blanks(upper_case(line)));
  line += Text(blank);  // lost when the line already holds 255 characters
  line = replace_all("%S%", drive_root(source_drive), line);
  return replace_all("%D%", drive_root(dest_drive), line);
}

std::optional<ScriptLine> split_script_line(const Text& normalised) {
  const std::string_view line = normalised.view();
  if (line.find_first_not_of(blank) == std::string_view::npos) return std::nullopt;
  std::size_t from = 0;
  ScriptLine fields;
  fields.operation = next_word(line, from);
  fields.source = next_word(line, from);
  fields.destination = next_word(line, from);
  if (from < line.size()) {
    std::string_view rest = line.substr(from);
    if (rest.ends_with(blank)) rest.remove_suffix(1);
    fields.parameters = Text(rest);
  }
  return fields;
}

}  // namespace install

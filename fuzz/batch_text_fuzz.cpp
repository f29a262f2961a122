// Reads batch files as the interpreter does: the file's lines, the expansion of %0 to %9,
// %NAME% and %%, labels, IF and FOR. The first line of the input is the batch's command tail.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_fault.h"
#include "kit/command/batch_text.h"
#include "kit/command/command_line.h"

namespace {

constexpr std::size_t line_limit = 127;

using fuzzing::fault;

// Variables the expansion can find: one with a value, one that is set but empty.
std::optional<std::string> environment(std::string_view name) {
  if (name == "PATH") return std::string("C:\\DOS;C:\\QV\\BIN");
  if (name == "EMPTY") return std::string();
  return std::nullopt;
}

void check_lines(std::string_view bytes, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.size() > line_limit) fault("a line longer than its limit", line);
    if (line.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string::npos) {
      fault("a line end or end mark inside a line", line);
    }
  }
  if (lines.size() > bytes.size()) fault("more lines than bytes", bytes);
}

void check_if(std::string_view arguments) {
  const std::optional<shell::IfCommand> parsed = shell::parse_if(arguments);
  if (!parsed) return;
  if (parsed->command.empty()) fault("IF without a command", arguments);
  switch (parsed->test) {
    case shell::IfCommand::Test::errorlevel:
      if (parsed->level < 0 || parsed->level > 99999) fault("IF ERRORLEVEL level", arguments);
      break;
    case shell::IfCommand::Test::exist:
      if (parsed->path.empty()) fault("IF EXIST without a path", arguments);
      break;
    case shell::IfCommand::Test::compare:
      if (parsed->left.empty() || parsed->right.empty()) fault("IF with an empty side", arguments);
      break;
  }
}

// The words of a FOR set are whole words: none empty, none holding a delimiter or the ")"
// that ends the set.
void check_for(std::string_view arguments) {
  const std::optional<shell::ForCommand> parsed = shell::parse_for(arguments);
  if (!parsed) return;
  for (const std::string& word : parsed->set) {
    if (word.empty() || std::any_of(word.begin(), word.end(), shell::is_delimiter) ||
        word.find(')') != std::string::npos) {
      fault("FOR set word", arguments, word);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t tail_end = std::min(input.find('\n'), input.size());
  const std::string_view tail = input.substr(0, tail_end);
  const std::string_view bytes = input.substr(std::min(tail_end + 1, input.size()));

  shell::BatchParameters parameters = shell::make_parameters("INSTALL.BAT", tail);
  for (const std::string& word : parameters.words) {
    if (word.empty()) fault("an empty parameter", tail);
  }
  const std::vector<std::string> lines = shell::batch_file_lines(bytes, line_limit);
  check_lines(bytes, lines);
  // Where each line ends, as the interpreter reads the file line by line.
  std::vector<std::size_t> line_ends;
  for (std::size_t position = 0;;) {
    const shell::BatchLine line = shell::next_batch_line(bytes.substr(position), true, line_limit);
    if (line.kind != shell::BatchLine::Kind::line) break;
    if (line.length == 0) fault("a line of no bytes", bytes);
    position += line.length;
    line_ends.push_back(position);
  }
  if (line_ends.size() != lines.size()) fault("lines read one by one differ", bytes);
  for (const std::string& line : lines) {
    const std::string expanded = shell::expand_batch_line(line, parameters, environment);
    if (shell::is_label_line(line)) {
      const std::optional<std::size_t> after = shell::find_label(bytes, line, line_limit);
      const auto end = std::find(line_ends.begin(), line_ends.end(), after.value_or(0));
      if (!after || end == line_ends.end()) fault("a label not found", line);
      const std::size_t index = static_cast<std::size_t>(end - line_ends.begin());
      if (shell::label_key(lines[index]) != shell::label_key(line)) fault("label", line);
      if (shell::label_key(line).size() > 8) fault("a label key beyond 8", line);
      continue;
    }
    check_if(expanded);
    check_for(expanded);
    ++parameters.shift;  // later lines see the parameters shifted, as after SHIFT
  }
  return 0;
}

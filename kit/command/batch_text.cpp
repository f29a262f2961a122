#include "kit/command/batch_text.h"

#include <algorithm>
#include <cctype>

#include "dos/dos_names.h"
#include "kit/command/command_line.h"

namespace shell {
namespace {

constexpr std::size_t label_length = 8;
// A numeric ERRORLEVEL of more digits than this is a syntax error.
constexpr std::size_t max_level_digits = 5;

// POSITION moved past the delimiters that stand there in TEXT.
void skip_delimiters(std::string_view text, std::size_t& position) {
  while (position < text.size() && is_delimiter(text[position])) ++position;
}

// The next word of TEXT from POSITION, ended by a delimiter; POSITION moves past it.
std::string next_word(std::string_view text, std::size_t& position) {
  skip_delimiters(text, position);
  std::string word;
  while (position < text.size() && !is_delimiter(text[position])) word += text[position++];
  return word;
}

// Whether KEYWORD (upper case) stands at POSITION, in any case; POSITION moves past it.
bool take_keyword(std::string_view text, std::size_t& position, std::string_view keyword) {
  if (dos::upper_case(text.substr(position, keyword.size())) != keyword) return false;
  position += keyword.size();
  return true;
}

// Whether CHARACTER ends the first string of IF's comparison.
bool ends_first_string(char character) {
  return is_blank(character) || character == ',' || character == '=';
}

// string1==string2 from POSITION, as DOS reads it: the first string is the first word, and
// whatever stands after it up to the next "==" is passed over ("if a garbage== a" compares a
// with a); blanks and further "=" may follow the "==", and the second string ends at a
// delimiter. Gives where the command after it begins; none for a form DOS calls a syntax
// error: no "==", or an empty string.
std::optional<std::size_t> parse_comparison(std::string_view arguments, std::size_t position,
                                            IfCommand& parsed) {
  parsed.test = IfCommand::Test::compare;
  while (position < arguments.size() && is_blank(arguments[position])) ++position;
  while (position < arguments.size() && !ends_first_string(arguments[position])) {
    parsed.left += arguments[position++];
  }
  const std::size_t equals = arguments.find("==", position);
  if (equals == std::string_view::npos) return std::nullopt;
  position = equals + 2;
  while (position < arguments.size() &&
         (is_blank(arguments[position]) || arguments[position] == '=')) {
    ++position;
  }
  while (position < arguments.size() && !is_delimiter(arguments[position])) {
    parsed.right += arguments[position++];
  }
  if (parsed.left.empty() || parsed.right.empty()) return std::nullopt;
  return position;
}

}  // namespace

std::optional<int> errorlevel_operand(std::string_view operand) {
  const bool number = std::all_of(operand.begin(), operand.end(), [](char character) {
    return std::isdigit(static_cast<unsigned char>(character)) != 0;
  });
  if (number) {
    if (operand.size() > max_level_digits) return std::nullopt;
    return std::stoi(std::string(operand));
  }
  // DOS reads the characters as digits whatever they are, in a byte.
  int level = 0;
  for (char character : operand) {
    level = (level * 10 + static_cast<unsigned char>(character) - '0') & 0xFF;
  }
  return level;
}

std::string BatchParameters::parameter(int digit) const {
  const std::size_t index = shift + static_cast<std::size_t>(digit);
  return index < words.size() ? words[index] : std::string();
}

BatchParameters make_parameters(std::string_view name, std::string_view tail) {
  BatchParameters parameters;
  parameters.words.emplace_back(name);
  std::size_t position = 0;
  for (std::string word = next_word(tail, position); !word.empty();
       word = next_word(tail, position)) {
    parameters.words.push_back(std::move(word));
  }
  return parameters;
}

std::string expand_batch_line(std::string_view line, const BatchParameters& parameters,
                              const EnvironmentLookup& environment) {
  std::string result;
  std::size_t position = 0;
  while (position < line.size()) {
    const char character = line[position];
    if (character != '%') {
      result += character;
      ++position;
      continue;
    }
    if (position + 1 >= line.size()) break;  // a lone "%" at the end is dropped
    const char next = line[position + 1];
    if (next == '%') {
      result += '%';
      position += 2;
    } else if (next >= '0' && next <= '9') {
      result += parameters.parameter(next - '0');
      position += 2;
    } else {
      const std::size_t closing = line.find('%', position + 1);
      if (closing == std::string_view::npos) {
        ++position;  // no closing "%": the "%" is dropped, the text stays
        continue;
      }
      const std::string name = dos::upper_case(line.substr(position + 1, closing - position - 1));
      if (std::optional<std::string> value = environment(name)) result += *value;
      position = closing + 1;
    }
  }
  return result;
}

BatchLine next_batch_line(std::string_view bytes, bool file_end, std::size_t max_length) {
  constexpr char carriage_return = '\r';
  constexpr char line_feed = '\n';
  constexpr char end_of_file = 26;  // Ctrl-Z
  BatchLine line;
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    const char character = bytes[index];
    if (character == end_of_file) {
      // A line that the Ctrl-Z ends is still a line; the Ctrl-Z itself ends the file.
      if (index == 0) return BatchLine{};
      line.kind = BatchLine::Kind::line;
      line.length = index;
      return line;
    }
    if (character == carriage_return || character == line_feed) {
      // Whether a CR is one of a CR LF pair shows only with the byte after it.
      if (character == carriage_return && index + 1 == bytes.size() && !file_end) break;
      const bool pair =
          character == carriage_return && index + 1 < bytes.size() && bytes[index + 1] == line_feed;
      line.kind = BatchLine::Kind::line;
      line.length = index + (pair ? 2 : 1);
      return line;
    }
    if (line.text.size() < max_length) line.text.push_back(character);
  }
  if (!file_end) return BatchLine{BatchLine::Kind::more, {}, 0};
  if (bytes.empty()) return BatchLine{};
  line.kind = BatchLine::Kind::line;  // the last line, without a line end
  line.length = bytes.size();
  return line;
}

std::vector<std::string> batch_file_lines(std::string_view bytes, std::size_t max_length) {
  std::vector<std::string> lines;
  while (true) {
    BatchLine line = next_batch_line(bytes, true, max_length);
    if (line.kind != BatchLine::Kind::line) return lines;
    bytes.remove_prefix(line.length);
    lines.push_back(std::move(line.text));
  }
}

bool is_label_line(std::string_view line) {
  std::string_view text = trim_blanks(line);
  return !text.empty() && text.front() == ':';
}

std::string label_key(std::string_view label) {
  std::size_t position = 0;
  while (position < label.size() && (is_blank(label[position]) || label[position] == ':')) {
    ++position;
  }
  std::string key;
  while (position < label.size() && !is_delimiter(label[position]) && key.size() < label_length) {
    key += label[position++];
  }
  return dos::upper_case(key);
}

std::optional<std::size_t> find_label(std::string_view bytes, std::string_view label,
                                      std::size_t max_length) {
  const std::string wanted = label_key(label);
  std::size_t position = 0;
  while (true) {
    const BatchLine line = next_batch_line(bytes.substr(position), true, max_length);
    if (line.kind != BatchLine::Kind::line) return std::nullopt;
    position += line.length;
    if (is_label_line(line.text) && label_key(line.text) == wanted) return position;
  }
}

std::optional<IfCommand> parse_if(std::string_view arguments) {
  IfCommand parsed;
  std::size_t position = 0;
  std::size_t word_start = position;
  std::string word = next_word(arguments, position);
  if (dos::upper_case(word) == "NOT") {
    parsed.negate = true;
    word_start = position;
    word = next_word(arguments, position);
  }
  const std::string keyword = dos::upper_case(word);
  if (keyword == "ERRORLEVEL" || keyword == "EXIST") {
    const std::string operand = next_word(arguments, position);
    if (operand.empty()) return std::nullopt;
    if (keyword == "ERRORLEVEL") {
      parsed.test = IfCommand::Test::errorlevel;
      const std::optional<int> level = errorlevel_operand(operand);
      if (!level) return std::nullopt;
      parsed.level = *level;
    } else {
      parsed.test = IfCommand::Test::exist;
      parsed.path = operand;
    }
  } else {
    const std::optional<std::size_t> after = parse_comparison(arguments, word_start, parsed);
    if (!after) return std::nullopt;
    position = *after;
  }
  skip_delimiters(arguments, position);
  parsed.command = std::string(arguments.substr(position));
  if (parsed.command.empty()) return std::nullopt;
  return parsed;
}

std::optional<ForCommand> parse_for(std::string_view arguments) {
  ForCommand parsed;
  std::size_t position = 0;
  skip_delimiters(arguments, position);
  if (position + 1 >= arguments.size() || arguments[position] != '%') return std::nullopt;
  parsed.variable = arguments[position + 1];
  if (is_delimiter(parsed.variable) || parsed.variable == '%') return std::nullopt;
  position += 2;
  skip_delimiters(arguments, position);
  if (!take_keyword(arguments, position, "IN")) return std::nullopt;
  skip_delimiters(arguments, position);
  if (position >= arguments.size() || arguments[position] != '(') return std::nullopt;
  const std::size_t closing = arguments.find(')', position);
  if (closing == std::string_view::npos) return std::nullopt;
  const std::string_view set = arguments.substr(position + 1, closing - position - 1);
  for (std::size_t word = 0; word < set.size();) {
    std::string item = next_word(set, word);
    if (!item.empty()) parsed.set.push_back(std::move(item));
  }
  position = closing + 1;
  skip_delimiters(arguments, position);
  if (!take_keyword(arguments, position, "DO")) return std::nullopt;
  if (position < arguments.size() && !is_delimiter(arguments[position])) return std::nullopt;
  skip_delimiters(arguments, position);
  parsed.command = std::string(arguments.substr(position));
  if (trim_blanks(parsed.command).empty()) return std::nullopt;
  return parsed;
}

std::string substitute_for_variable(std::string_view command, char variable,
                                    std::string_view value) {
  std::string result;
  for (std::size_t index = 0; index < command.size(); ++index) {
    if (command[index] == '%' && index + 1 < command.size() && command[index + 1] == variable) {
      result += value;
      ++index;
      continue;
    }
    result += command[index];
  }
  return result;
}

}  // namespace shell

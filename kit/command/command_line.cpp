#include "kit/command/command_line.h"

#include <array>
#include <cctype>

#include "dos/dos_names.h"

namespace shell {

bool is_blank(char character) {
  return character == ' ' || character == '\t';
}

namespace {

bool ends_file_name(char character) {
  return is_blank(character) || character == '<' || character == '>' || character == '|';
}

// Internal commands that DOS also recognises when "." or "\" follows the name directly.
constexpr std::array<std::string_view, 7> path_commands = {"CD", "CHDIR", "MD", "MKDIR",
                                                           "RD", "RMDIR", "DIR"};

}  // namespace

bool is_delimiter(char character) {
  return is_blank(character) || character == ',' || character == ';' || character == '=';
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

RedirectedLine extract_redirections(std::string_view line) {
  RedirectedLine result;
  std::size_t position = 0;
  while (position < line.size()) {
    const char character = line[position];
    if (character != '>' && character != '<') {
      result.command += character;
      ++position;
      continue;
    }
    Redirection redirection;
    ++position;
    if (character == '>' && position < line.size() && line[position] == '>') {
      redirection.append = true;
      ++position;
    }
    // "<<" is one input redirection.
    if (character == '<' && position < line.size() && line[position] == '<') ++position;
    while (position < line.size() && is_blank(line[position])) ++position;
    while (position < line.size() && !ends_file_name(line[position])) {
      redirection.name += line[position++];
    }
    if (redirection.name.empty()) {
      result.syntax_error = true;
      continue;
    }
    // A device may be written with its colon ("NUL:"); a drive alone ("A:") keeps it.
    if (redirection.name.size() > 2 && redirection.name.back() == ':') {
      redirection.name.pop_back();
    }
    // A name ended by the next redirection leaves a blank in its place: "echo a>x>y" echoes
    // "a ".
    if (position < line.size() && (line[position] == '<' || line[position] == '>')) {
      result.command += ' ';
    }
    (character == '>' ? result.output : result.input) = std::move(redirection);
  }
  return result;
}

Pipeline split_pipeline(std::string_view line) {
  Pipeline pipeline;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = line.find('|', start);
    pipeline.commands.emplace_back(line.substr(start, bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (pipeline.commands.size() == 1) return pipeline;
  for (const std::string& command : pipeline.commands) {
    const RedirectedLine redirected = extract_redirections(command);
    if (redirected.syntax_error || trim_blanks(redirected.command).empty()) {
      pipeline.syntax_error = true;
    }
  }
  return pipeline;
}

ParsedCommand parse_command(std::string_view line, InternalNames is_internal) {
  std::size_t start = 0;
  while (start < line.size() && (is_blank(line[start]) || line[start] == '@')) ++start;
  std::size_t end = start;
  while (end < line.size() && !is_delimiter(line[end]) && line[end] != '/' && line[end] != '+' &&
         line[end] != '|' && line[end] != '"') {
    ++end;
  }
  ParsedCommand parsed;
  if (end == start) {
    if (start < line.size()) {
      // A line that starts with a delimiter other than a blank ("=x", ",x") names nothing DOS
      // can run.
      parsed.kind = CommandKind::program;
      parsed.name = std::string(line.substr(start));
    }
    return parsed;
  }
  const std::string word(line.substr(start, end - start));
  const std::string upper_word = dos::upper_case(word);
  parsed.arguments = std::string(line.substr(end));
  if (upper_word.size() == 2 && upper_word[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(upper_word[0]))) {
    parsed.kind = CommandKind::drive_change;
    parsed.name = upper_word;
    return parsed;
  }
  if (is_internal(upper_word)) {
    parsed.kind = CommandKind::internal;
    parsed.name = upper_word;
    return parsed;
  }
  for (std::string_view name : path_commands) {
    if (upper_word.size() > name.size() && upper_word.starts_with(name) &&
        (upper_word[name.size()] == '.' || upper_word[name.size()] == '\\')) {
      parsed.kind = CommandKind::internal;
      parsed.name = std::string(name);
      parsed.arguments = word.substr(name.size()) + parsed.arguments;
      return parsed;
    }
  }
  if (upper_word.starts_with("ECHO") && upper_word.size() > 4 && upper_word[4] == '.') {
    parsed.kind = CommandKind::internal;
    parsed.name = "ECHO";
    parsed.arguments = word.substr(4) + parsed.arguments;
    return parsed;
  }
  parsed.kind = CommandKind::program;
  parsed.name = word;
  return parsed;
}

std::vector<std::string> split_words(std::string_view arguments) {
  std::vector<std::string> words;
  std::string word;
  for (char character : arguments) {
    if (is_delimiter(character)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
      continue;
    }
    if (character == '/' && !word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
    word += character;
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string echo_text(std::string_view arguments) {
  if (!arguments.empty() && (is_delimiter(arguments.front()) || arguments.front() == '.' ||
                             arguments.front() == '/' || arguments.front() == '"')) {
    arguments.remove_prefix(1);
  }
  return std::string(arguments);
}

}  // namespace shell

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// A file named after ">", ">>" or "<".
struct Redirection {
  std::string name;
  bool append = false;  // ">>"
};

// A command line with its redirections taken out. The last redirection of a kind wins.
struct RedirectedLine {
  std::string command;  // the line without the redirections, blanks before them kept
  std::optional<Redirection> input;
  std::optional<Redirection> output;
  bool syntax_error = false;  // a ">" or "<" without a file name
};

// Takes ">", ">>" and "<" ("<<" too) with their file names out of LINE, as DOS does before it
// runs a command: "del X > nul " becomes "del X  " with its output going to NUL. A colon after
// a file name is dropped ("NUL:" is NUL).
RedirectedLine extract_redirections(std::string_view line);

// The commands of a line that "|" joins, each with its own redirections. A pipe with nothing
// on one side ("dir |", "dir || more", "dir|>more") is a syntax error, as is a redirection
// without a file name.
struct Pipeline {
  std::vector<std::string> commands;  // one for a line without "|"
  bool syntax_error = false;
};
Pipeline split_pipeline(std::string_view line);

// What the first word of a line names.
enum class CommandKind { empty, drive_change, internal, program };

// A command line taken apart: the command's name and the text after it.
struct ParsedCommand {
  CommandKind kind = CommandKind::empty;
  std::string name;       // internal commands in upper case ("CD"); programs as typed
  std::string arguments;  // everything after the name, as it stands
};

// Tells whether an upper-case NAME is an internal command (the interpreter's table knows).
using InternalNames = bool (*)(std::string_view name);

// Splits LINE into its command and arguments. "cd..", "cd\", "md\x" and "echo." name the
// internal command, as at a DOS prompt, and a double quote ends the name ("if\"%1\"==..");
// "X:" alone is a drive change; a leading "@" is dropped.
ParsedCommand parse_command(std::string_view line, InternalNames is_internal);

// Words of an internal command's arguments: separated by blanks, tabs, commas, semicolons and
// equals signs; a switch ("/W") is a word of its own even when written against another.
std::vector<std::string> split_words(std::string_view arguments);

// The text ECHO writes: its arguments without the one delimiter after the word ECHO (a
// double quote counts as one: ECHO" writes an empty line).
std::string echo_text(std::string_view arguments);

// Whether CHARACTER ends a command name or separates words on a DOS command line.
bool is_delimiter(char character);
// Whether CHARACTER is a blank: a space or a tab.
bool is_blank(char character);

std::string_view trim_blanks(std::string_view text);

}  // namespace shell

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Looks up an environment variable by its upper-case name; none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view)>;

// The replaceable parameters of a running batch file: %0 is the batch's name as it was called.
struct BatchParameters {
  std::vector<std::string> words;  // %0, %1, ... before any SHIFT
  std::size_t shift = 0;           // how many times SHIFT ran

  // %DIGIT after the shifts; empty beyond the last word.
  std::string parameter(int digit) const;
};

// The batch's name and its parameters, split as DOS splits a command tail.
BatchParameters make_parameters(std::string_view name, std::string_view tail);

// Replaces %0 to %9, %NAME% and %% in a batch line. A "%" that starts neither is dropped.
std::string expand_batch_line(std::string_view line, const BatchParameters& parameters,
                              const EnvironmentLookup& environment);

// The line at the start of BYTES, the part of a batch file from where the batch stands, as
// the interpreter reads it: a line ends at CR LF, at a bare CR or at a bare LF; Ctrl-Z or the
// end ends the file. Only the first MAX_LENGTH characters of a line are kept.
struct BatchLine {
  enum class Kind {
    line,  // TEXT is the line, LENGTH its bytes with its line end
    end,   // the file ends here
    more,  // BYTES stop before the line's end is known: read on
  };
  Kind kind = Kind::end;
  std::string text;
  std::size_t length = 0;
};
// FILE_END tells whether BYTES run to the end of the file.
BatchLine next_batch_line(std::string_view bytes, bool file_end, std::size_t max_length);

// Every line of a batch file's bytes, as next_batch_line reads them one after the other.
std::vector<std::string> batch_file_lines(std::string_view bytes, std::size_t max_length);

// Whether LINE is a label line (its first non-blank character is ':'); label lines never run.
bool is_label_line(std::string_view line);
// The part of a label that counts: upper case, without the ':', at most 8 characters.
std::string label_key(std::string_view label);
// Where the line just after the label that LABEL names begins in a batch file's BYTES; none
// when no line has it.
std::optional<std::size_t> find_label(std::string_view bytes, std::string_view label,
                                      std::size_t max_length);

// An IF command taken apart; the condition is judged by the caller, which knows the machine.
struct IfCommand {
  enum class Test { errorlevel, exist, compare } test = Test::compare;
  bool negate = false;
  int level = 0;     // ERRORLEVEL n
  std::string path;  // EXIST path
  std::string left;  // left==right
  std::string right;
  std::string command;  // what runs when the condition holds
};

// Parses the arguments of IF; none for a syntax error (a missing part, a numeric level of more
// than 5 digits, no "==", an empty side of it).
//
// The sides of a comparison are read as DOS reads them: the first is the first word (up to a
// blank, "," or "="), and what follows it up to the next "==" is passed over.
std::optional<IfCommand> parse_if(std::string_view arguments);

// A FOR command taken apart: FOR %V IN (set) DO command. In a batch file it is written with
// %%V, which the batch's expansion has made %V by the time it runs.
struct ForCommand {
  char variable = 0;
  std::vector<std::string> set;  // the words between the parentheses
  std::string command;           // with %V where each word goes
};

// Parses the arguments of FOR; none for a syntax error (no variable, no IN, no parentheses, no
// DO or no command).
std::optional<ForCommand> parse_for(std::string_view arguments);

// COMMAND with every %V (VARIABLE, its case as written) replaced by VALUE.
std::string substitute_for_variable(std::string_view command, char variable,
                                    std::string_view value);

// The level of "IF ERRORLEVEL word": a number as it stands (none past 5 digits); any other
// word as DOS counts it, each character taken as a digit in a byte: n = (n * 10 + c - '0')
// mod 256, so that HY is 25.
std::optional<int> errorlevel_operand(std::string_view operand);

// Whether "IF ERRORLEVEL n" holds: the last exit code is n or more.
inline bool errorlevel_holds(int errorlevel, int level) {
  return errorlevel >= level;
}

}  // namespace shell

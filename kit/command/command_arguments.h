#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/machine.h"
#include "kit/command/operands.h"

namespace shell {

class Interpreter;

// The exit statuses of internal commands.
inline constexpr int done = 0;
inline constexpr int failed = 1;

// A command's words, its switches apart.
struct Words {
  std::vector<std::string> names;
  std::vector<std::string> switches;  // upper case, with the "/"
};

// Splits an internal command's arguments into names and switches.
Words take_words(std::string_view arguments);

// Says "Invalid switch - /X" for the first switch that is not in ALLOWED.
bool switches_allowed(Interpreter& interpreter, const Words& words,
                      std::initializer_list<std::string_view> allowed);

// Says what PROBLEM is ("Invalid switch - /X" for INVALID_SWITCH) unless there is none.
bool arguments_usable(Interpreter& interpreter, ArgumentProblem problem,
                      std::string_view invalid_switch);

// Says "Required parameter missing" or "Too many parameters" unless there is one name.
bool has_one_name(Interpreter& interpreter, const Words& words);

// The drive that PATH names, or the current one.
char drive_of(const dos::Machine& machine, std::string_view path);
// What DOS says for the error CODE of a call on PATH: the faults of a device name the device
// ("Write fault error writing device PRN"), other errors PATH's drive.
std::string path_error(const dos::Machine& machine, int code, std::string_view path);
bool is_drive_only(std::string_view path);  // "X:"
// Whether PATH is a directory: "X:", a path ending with "\", or an existing directory.
bool is_directory(const dos::Machine& machine, std::string_view path);

// The message of a directory command for a drive that is not there or not ready, else
// FALLBACK.
std::string directory_error(int code, char drive, std::string_view fallback);

// The answer to a question from the keys: the first key that is one of LETTERS (upper case),
// in either case, echoed in upper case; none, after an empty line, when the keys run out.
std::optional<char> answer_from(Interpreter& interpreter, std::string_view letters);

// Answers a Y/N question from the keys: Y or N (either case), echoed; no more keys is N.
bool confirmed(Interpreter& interpreter);

}  // namespace shell

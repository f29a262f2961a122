#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/boot/config_file.h"
#include "dos/boot/shell_command.h"

namespace dos::boot {

// Whether a file that CONFIG.SYS names, by its DOS path as written, is there as the boot
// needs it.
using FileExists = std::function<bool(std::string_view dos_path)>;

// How the boot looks at the machine: a driver need only be there, an interpreter must be a
// program that can be started.
struct MachineLookups {
  FileExists file_exists;
  FileExists program_exists;
};

// A variable that the boot puts in the shell's environment.
struct Variable {
  std::string name;  // upper case
  std::string value;
  bool operator==(const Variable&) const = default;
};

// What a boot does once CONFIG.SYS has been read and its menu answered.
struct ConfigPlan {
  // The shell to start; none when the one named is missing: then the boot asks for one.
  std::optional<ShellCommand> shell;
  unsigned files = 8;     // FILES=: files open at once, the five standard handles counted
  bool break_on = false;  // BREAK=
  // CONFIG (the menu's chosen block) and the SET variables, in the order the boot sets them.
  std::vector<Variable> variables;
  // What the boot shows, in order: missing drivers, lines it could not use.
  std::vector<std::string> messages;
};

// The plan of FILE's boot with the menu's CHOSEN block (none without a menu): the statements
// outside any block, in [COMMON] blocks and in the chosen block (and the blocks these
// include) apply in file order. LOOKUPS answer for DEVICE=, INSTALL= and SHELL= files.
ConfigPlan plan_config(const ConfigFile& file, const std::optional<std::string>& chosen,
                       const MachineLookups& lookups);

// The messages of a boot whose interpreter is missing, and the question it then asks.
inline constexpr std::string_view missing_interpreter_message =
    "Bad or missing Command Interpreter";
inline constexpr std::string_view interpreter_question =
    "Enter correct name of Command Interpreter (eg, C:\\COMMAND.COM)";

// The shell of the operator's ANSWER to the question; none when it names no program that
// PROGRAM_EXISTS finds. A program named without arguments is started as the boot shell, /P.
std::optional<ShellCommand> answered_shell(std::string_view answer,
                                           const FileExists& program_exists);

// The shell's environment: the plan's variables, then COMSPEC.
std::vector<Variable> shell_environment(const ConfigPlan& plan, const ShellCommand& shell);

}  // namespace dos::boot

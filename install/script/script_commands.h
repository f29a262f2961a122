#pragma once

#include <string>
#include <string_view>

#include "install/control/install_script.h"
#include "install/control/text.h"

namespace install {

// The commands of an install script, chosen by the first character of the command word.
enum class ScriptCommand {
  load,
  copy,
  change_directory,
  make_directory,
  uncompress,
  compress,
  delete_file,
  execute,
  quit,
  unknown,
};

ScriptCommand command_of(const Text& operation);

// The command's name in the echo line, always 11 characters wide.
std::string_view command_name(ScriptCommand command);

// The command interpreter's tail for an Uncompress line: the archive tool in the QV directory
// of DEST_DRIVE with the line's options, archive and target; its screen output goes to dvn.log
// with debug letter X, else to NUL.
std::string uncompress_tail(const ScriptLine& line, char dest_drive, char debug_mode);

// The command interpreter's tail for an Execute line: the program or DOS command and its one
// argument; further words of the line are not passed on.
std::string execute_tail(const ScriptLine& line);

}  // namespace install

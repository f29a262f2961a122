/*
 * Turns the fields of a script line into a command, its padded echo name, or the tail given to a
 * command interpreter. The functions share no state; the tails are joined from the fields as they
 * stand, with no quoting or checking.
 */
#include "install/script/script_commands.h"

namespace install {

ScriptCommand command_of(const Text& operation) {
  // An empty word has no first character to switch on.
  if (operation.empty()) return ScriptCommand::unknown;
  switch (operation[0]) {
    case 'L':
      return ScriptCommand::load;
    case 'C':
      return ScriptCommand::copy;
    case 'H':
      return ScriptCommand::change_directory;
    case 'M':
      return ScriptCommand::make_directory;
    case 'U':
      return ScriptCommand::uncompress;
    case 'Z':
      return ScriptCommand::compress;
    case 'D':
      return ScriptCommand::delete_file;
    case 'E':
      return ScriptCommand::execute;
    case 'Q':
      return ScriptCommand::quit;
    default:
      return ScriptCommand::unknown;
  }
}

std::string_view command_name(ScriptCommand command) {
  switch (command) {
    case ScriptCommand::load:
      return "Load       ";
    case ScriptCommand::copy:
      return "Copy       ";
    case ScriptCommand::change_directory:
      return "cHange Dir ";
    case ScriptCommand::make_directory:
      return "Make Dir   ";
    case ScriptCommand::uncompress:
      return "Uncompress ";
    case ScriptCommand::compress:
      return "Compress   ";
    case ScriptCommand::delete_file:
      return "Delete     ";
    case ScriptCommand::execute:
      return "Execute    ";
    case ScriptCommand::quit:
      return "Quit       ";
    case ScriptCommand::unknown:
      break;
  }
  // Reached by unknown, and by a value outside the enumeration.
  return "Unknown    ";
}

std::string uncompress_tail(const ScriptLine& line, char dest_drive, char debug_mode) {
  // With drive D, options -O, archive A.ZIP and target D:\X the tail is "/cD:\qv\pkunzip -O A.ZIP
  // D:\X > nul". Empty options leave two blanks after pkunzip.
  std::string tail = "/c";
  tail += dest_drive;
  tail += ":\\qv\\pkunzip ";
  tail += line.parameters.view();
  tail += ' ';
  tail += line.source.view();
  tail += ' ';
  tail += line.destination.view();
  tail += debug_mode == 'X' ? " > dvn.log" : " > nul";
  return tail;
}

std::string execute_tail(const ScriptLine& line) {
  std::string tail = "/c";
  tail += line.source.view();
  tail += ' ';
  // An empty argument leaves a trailing blank: DIR gives "/cDIR ".
  tail += line.destination.view();
  return tail;
}

}  // namespace install

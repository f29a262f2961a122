/*
 * Runs a table of command words through command_of and passes the result to command_name, checking
 * the command, the exact echo text and its width; the two tail builders are not exercised here.
 */
#include "install/script/script_commands.h"

#include <gtest/gtest.h>

namespace install {
namespace {

// One row: the word, the command it must select and the echo name with its padding.
struct CommandCase {
  const char* operation;
  ScriptCommand command;
  const char* name;
};

// Only the first character counts; the name is always 11 characters wide.
TEST(ScriptCommands, TheFirstLetterSelectsTheCommandAndItsEchoName) {
  const CommandCase cases[] = {
      {"LOAD", ScriptCommand::load, "Load       "},
      {"C", ScriptCommand::copy, "Copy       "},
      {"CPY", ScriptCommand::copy, "Copy       "},
      {"HOP", ScriptCommand::change_directory, "cHange Dir "},
      {"MD", ScriptCommand::make_directory, "Make Dir   "},
      {"UNZIP", ScriptCommand::uncompress, "Uncompress "},
      {"Z", ScriptCommand::compress, "Compress   "},
      {"DEL", ScriptCommand::delete_file, "Delete     "},
      {"EXEC", ScriptCommand::execute, "Execute    "},
      {"QUIT", ScriptCommand::quit, "Quit       "},
      {"XCOPY", ScriptCommand::unknown, "Unknown    "},
      {"copy", ScriptCommand::unknown, "Unknown    "},  // the loader upper-cases every line
      {"", ScriptCommand::unknown, "Unknown    "},
  };
  for (const CommandCase& test : cases) {
    // EXPECT_EQ goes on after a failure, so later rows still run; the streamed word tells which
    // row failed.
    EXPECT_EQ(command_of(test.operation), test.command) << test.operation;
    EXPECT_EQ(command_name(command_of(test.operation)), test.name) << test.operation;
    EXPECT_EQ(command_name(command_of(test.operation)).size(), 11u);
  }
}

}  // namespace
}  // namespace install

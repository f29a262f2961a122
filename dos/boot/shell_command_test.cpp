#include "dos/boot/shell_command.h"

#include <gtest/gtest.h>

#include <string>

namespace dos::boot {
namespace {

struct ShellCase {
  std::string value;
  std::string program;
  std::string tail;
  std::string comspec;
  unsigned environment_bytes;
};

class ShellCommandTest : public testing::TestWithParam<ShellCase> {};

TEST_P(ShellCommandTest, ProgramTailComspecAndEnvironment) {
  const std::optional<ShellCommand> shell = shell_command(GetParam().value);
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->program, GetParam().program);
  EXPECT_EQ(shell->tail, GetParam().tail);
  EXPECT_EQ(shell->comspec, GetParam().comspec);
  EXPECT_EQ(shell->environment_bytes, GetParam().environment_bytes);
}

INSTANTIATE_TEST_SUITE_P(Values, ShellCommandTest,
                         testing::Values(
                             // The reload directory names where COMSPEC finds the interpreter.
                             ShellCase{"C:\\DOS\\COMMAND.COM C:\\DOS\\ /P", "C:\\DOS\\COMMAND.COM",
                                       "C:\\DOS\\ /P", "C:\\DOS\\COMMAND.COM", 256},
                             ShellCase{"C:\\DOS\\COMMAND.COM C:\\ /P", "C:\\DOS\\COMMAND.COM",
                                       "C:\\ /P", "C:\\COMMAND.COM", 256},
                             ShellCase{"C:\\COMMAND.COM C:\\DOS /E:1112 /P", "C:\\COMMAND.COM",
                                       "C:\\DOS /E:1112 /P", "C:\\DOS\\COMMAND.COM", 1120},
                             // Without a directory COMSPEC is the interpreter's own path.
                             ShellCase{"C:\\COMMAND.COM /P", "C:\\COMMAND.COM", "/P",
                                       "C:\\COMMAND.COM", 256},
                             ShellCase{"C:\\COMMAND.COM  /e:1112   /p ", "C:\\COMMAND.COM",
                                       "/e:1112   /p", "C:\\COMMAND.COM", 1120},
                             ShellCase{"C:\\4DOS.COM", "C:\\4DOS.COM", "", "C:\\4DOS.COM", 256}));

TEST(ShellCommandTest, NamesNoProgram) {
  EXPECT_FALSE(shell_command(""));
  EXPECT_FALSE(shell_command("   "));
  EXPECT_FALSE(shell_command("/P /E:1024"));
}

TEST(ShellCommandTest, EnvironmentSizeIsHeldToItsRangeInWholeParagraphs) {
  const std::pair<std::string, unsigned> cases[] = {
      {"", 256},           {"/E:1112", 1120},   {"/E:1120", 1120},
      {"/E:160", 160},     {"/E:100", 160},     {"/E:0", 160},
      {"/E:32768", 32768}, {"/E:40000", 32768}, {"/E:99999999999999", 32768},
      {"/E:abc", 256},     {"/E:", 256},        {"/E:512 /E:1024", 1024},
      {"/P", 256}};
  for (const auto& [tail, bytes] : cases) {
    EXPECT_EQ(environment_bytes(tail), bytes) << tail;
  }
}

TEST(ShellCommandTest, DefaultIsCommandComAsBootShell) {
  const ShellCommand shell = default_shell_command();
  EXPECT_EQ(shell.program, "C:\\COMMAND.COM");
  EXPECT_EQ(shell.tail, "/P");
  EXPECT_EQ(shell.comspec, "C:\\COMMAND.COM");
}

}  // namespace
}  // namespace dos::boot

// The size of the DOS environment: a boot's AUTOEXEC.BAT fills the block that /E:n gives, and
// what does not fit is refused whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace {

using dos::test_support::built_program;
using dos::test_support::ProgramRun;
using dos::test_support::run_on_machine;
using dos::test_support::TemporaryMachine;

constexpr int block_variables = 12;
constexpr std::string_view out_of_space = "Out of environment space\r\n";

std::string variable_name(int number) {
  return "QVVAR" + std::string(number < 10 ? "0" : "") + std::to_string(number);
}

std::string variable(int number) {
  return variable_name(number) + "=" + std::string(60, static_cast<char>('a' + number));
}

// Twelve variables of 69 bytes each with their NULs (828 in all), as an installed block
// sets them; COMSPEC=C:\COMMAND.COM takes 23 more.
std::string block_of_variables() {
  std::string lines = "@echo off\r\n";
  for (int number = 1; number <= block_variables; ++number)
    lines += "SET " + variable(number) + "\r\n";
  return lines;
}

// What SET lists after the block: COMSPEC and the first COUNT variables.
std::string listing_of_block(int count) {
  std::string listing = "COMSPEC=C:\\COMMAND.COM\r\n";
  for (int number = 1; number <= count; ++number) listing += variable(number) + "\r\n";
  return listing;
}

class EnvironmentSizeTest : public testing::Test {
 protected:
  EnvironmentSizeTest() {
    std::filesystem::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
  }

  ProgramRun boot(std::string_view switches, std::string_view autoexec,
                  std::string_view command = "set") {
    machine_.write_file("c/AUTOEXEC.BAT", autoexec);
    return run_on_machine(machine_.path("c/COMMAND.COM"),
                          std::string(switches) + " /P /c" + std::string(command),
                          machine_.directory(), {{"COMSPEC", "C:\\COMMAND.COM"}});
  }

  TemporaryMachine machine_;
};

TEST_F(EnvironmentSizeTest, TheDefaultSizeCannotHoldTheBlockAndE1112Can) {
  // 256 bytes: COMSPEC and three variables (230 bytes); each of the other nine is refused.
  std::string refused;
  for (int number = 4; number <= block_variables; ++number) refused += out_of_space;
  EXPECT_EQ(boot("", block_of_variables()).standard_output, refused + listing_of_block(3));
  EXPECT_EQ(boot("C:\\ /E:1112", block_of_variables()).standard_output,
            listing_of_block(block_variables));
}

// The room is exact: changes that take it to the last byte go through, one byte more is
// refused and leaves everything as it was; a smaller value, or a removal, makes room again.
TEST_F(EnvironmentSizeTest, AChangePastTheSizeIsRefusedAndChangesNothing) {
  // /E:160: COMSPEC takes 23 bytes, A (64 characters) 67 and B (67 characters) 70: all 160.
  const std::string full =
      "@echo off\r\nSET A=" + std::string(64, 'a') + "\r\nSET B=" + std::string(67, 'b') + "\r\n";
  const ProgramRun over = boot("/E:160", full + "SET C=1\r\nPATH C:\\X\r\nPROMPT $p$g\r\nSET B=" +
                                             std::string(68, 'b') + "\r\nSET A=short\r\n");
  EXPECT_EQ(over.standard_output,
            "Out of environment space\r\n"
            "Out of environment space\r\n"
            "Out of environment space\r\n"
            "Out of environment space\r\n"
            "COMSPEC=C:\\COMMAND.COM\r\nA=short\r\nB=" +
                std::string(67, 'b') + "\r\n");

  const ProgramRun freed =
      boot("/E:160", full + "SET C=1\r\nSET A=\r\nSET C=1\r\nSET C=\r\nSET B=\r\n");
  EXPECT_EQ(freed.standard_output, std::string(out_of_space) + "COMSPEC=C:\\COMMAND.COM\r\n");
}

// Batch files and programs see what SET set; a program gets a copy, so its own changes stay
// its own.
TEST_F(EnvironmentSizeTest, BatchFilesAndProgramsSeeTheSameEnvironment) {
  machine_.write_program("c/SHOW.COM", "#!/bin/sh\necho \"[$QV]\"\nexport QV=changed\n");
  const ProgramRun run =
      boot("/E:512", "@echo off\r\nSET QV=one\r\necho %QV%\r\nshow\r\necho %QV%\r\n", "echo %QV%");
  EXPECT_EQ(run.standard_output, "one\r\n[one]\none\r\n%QV%\r\n");
}

}  // namespace

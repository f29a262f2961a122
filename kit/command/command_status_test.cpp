// What "COMMAND /C" ends with, the status an installer step sees, and the help of /?, run
// through the built interpreter on a temporary machine.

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

class CommandStatusTest : public testing::Test {
 protected:
  CommandStatusTest() {
    std::filesystem::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
    machine_.write_program("c/RET.COM", "#!/bin/sh\nexit $1\n");
    machine_.write_program("c/KILLED.COM", "#!/bin/sh\nkill -TERM $$\n");
    machine_.write_file("c/LAST.BAT", "@ret %1\r\n@echo done\r\n");
  }

  ProgramRun command(std::string_view tail) {
    return run_on_machine(machine_.path("c/COMMAND.COM"), tail, machine_.directory(),
                          {{"COMSPEC", "C:\\COMMAND.COM"}, {"PATH", std::nullopt}});
  }

  TemporaryMachine machine_;
};

// A program's exit status is passed on whole; an internal command gives 0 when it did its
// work and 1 when it failed, so that a caller never takes a failure for a success.
TEST_F(CommandStatusTest, EndsWithTheProgramsStatusOrWhetherTheCommandFailed) {
  const std::pair<const char*, int> cases[] = {
      {"/cret 0", 0},
      {"/cret 7", 7},
      {"/cret 255", 255},
      {"/ckilled", 15},  // ended by SIGTERM
      {"/clast 4", 4},   // a batch: its last program's status
      {"/cver", 0},
      {"/cecho x > nul", 0},
      {"/cnosuch", 1},
      {"/cA:\\prog", 1},  // no drive A
      {"/cdel nothing.txt", 1},
      {"/ccd \\nowhere", 1},
      {"/ccopy nothing.txt c:\\x.txt", 1},
      {"/cset X", 1},
      {"/ctype < nothing.txt", 1},
      {"/cif exist nothing.txt ret 5", 0},  // a condition that does not hold did nothing
      {"/cif not exist nothing.txt ret 5", 5},
      {"/cdir /?", 0},
  };
  for (const auto& [tail, status] : cases) EXPECT_EQ(command(tail).status(), status) << tail;
}

TEST_F(CommandStatusTest, SlashQuestionMarkShowsTheCommandsHelp) {
  const std::pair<const char*, const char*> cases[] = {
      {"/cdir /?", "Lists the files and directories of a directory.\r\n\r\nDIR [drive:]"},
      {"/cdir c:\\ /w /?", "Lists the files"},
      {"/ccopy/?", "Copies files, or joins them into one."},
      {"/cset /?", "Shows, sets or removes environment variables."},
      {"/cecho /?", "Shows a message, or turns the echo"},
      {"/cbreak /?", "Shows or sets whether Ctrl+C"},
      {"/cmove /?", "Moves files"},
  };
  for (const auto& [tail, help] : cases) {
    const ProgramRun run = command(tail);
    EXPECT_TRUE(run.standard_output.starts_with(help)) << tail << ": " << run.standard_output;
    EXPECT_TRUE(run.standard_output.ends_with("\r\n")) << tail;
  }
  // Where the arguments are text or another command, only /? alone asks for help.
  EXPECT_EQ(command("/cif /?==/? echo /? x").standard_output, "/? x\r\n");
  EXPECT_EQ(command("/cecho use /? for help").standard_output, "use /? for help\r\n");
  EXPECT_EQ(command("/cset X=/?").status(), 0);
}

// The archive tool and the reboot utility answer /? too; the reboot utility then restarts
// nothing.
TEST_F(CommandStatusTest, TheKitsProgramsAnswerSlashQuestionMark) {
  for (const char* program : {"pkunzip", "warmboot"}) {
    const ProgramRun run = run_on_machine(built_program(program), "/? ", machine_.directory(), {});
    EXPECT_EQ(run.status(), 0) << program;
    EXPECT_NE(
        run.standard_output.find(program == std::string_view("pkunzip") ? "pkunzip [" : "WARMBOOT"),
        std::string::npos)
        << run.standard_output;
  }
  EXPECT_EQ(machine_.machine().state().restarts, 0u);
}

}  // namespace

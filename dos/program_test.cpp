#include "dos/program.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/testing/test_machine.h"

namespace dos {
namespace {

using test_support::ScopedVariable;
using test_support::TemporaryMachine;

// Stands for a DOS program: writes how many arguments it got and the first one.
constexpr std::string_view argument_recorder =
    "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$DOS_MACHINE/arguments.txt\"\n";

class ProgramTest : public ::testing::Test {
 protected:
  TemporaryMachine temporary_;
  Machine machine_ = temporary_.machine();
};

TEST_F(ProgramTest, TriesComExeAndBatInThatOrder) {
  temporary_.write_program("c/bin/tool.bat", argument_recorder);
  Result<ProgramFile> found = find_program(machine_, "C:\\BIN\\TOOL");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->dos, "C:\\BIN\\TOOL.BAT");
  EXPECT_TRUE(found->batch);
  temporary_.write_program("c/bin/Tool.Exe", argument_recorder);
  EXPECT_EQ(find_program(machine_, "c:\\bin\\tool")->dos, "C:\\BIN\\TOOL.EXE");
  temporary_.write_program("c/bin/TOOL.COM", argument_recorder);
  found = find_program(machine_, "C:\\BIN\\TOOL");
  EXPECT_EQ(found->dos, "C:\\BIN\\TOOL.COM");
  EXPECT_EQ(found->host, std::filesystem::canonical(temporary_.path("c/bin/TOOL.COM")));
  EXPECT_FALSE(found->batch);
  EXPECT_EQ(find_program(machine_, "C:\\BIN\\TOOL.BAT")->dos, "C:\\BIN\\TOOL.BAT");
}

TEST_F(ProgramTest, FindErrors) {
  std::filesystem::create_directories(temporary_.path("c/bin/dir.exe"));
  EXPECT_EQ(find_program(machine_, "C:\\BIN\\NONE").error(), 2);
  EXPECT_EQ(find_program(machine_, "C:\\BIN\\NONE.EXE").error(), 2);
  EXPECT_EQ(find_program(machine_, "C:\\BIN\\DIR.EXE").error(), 2);
  EXPECT_EQ(find_program(machine_, "C:\\NOPE\\TOOL").error(), 3);
  EXPECT_EQ(find_program(machine_, "Q:\\TOOL").error(), 15);
  EXPECT_EQ(run_program(machine_, "C:\\BIN\\NONE", "").error(), 2);
}

TEST_F(ProgramTest, PassesTheTailAsOneArgument) {
  temporary_.write_program("c/TOOL.EXE", argument_recorder);
  const Result<std::uint16_t> exit_word =
      run_program(machine_, "C:\\TOOL", " /x  two \"three four\"");
  EXPECT_EQ(exit_word.error(), 0);
  EXPECT_EQ(exit_word.value_or(0xFFFF), 0);
  EXPECT_EQ(temporary_.read_file("arguments.txt"), "1\n /x  two \"three four\"\n");
  EXPECT_TRUE(run_program(machine_, "C:\\TOOL.EXE", ""));
  EXPECT_EQ(temporary_.read_file("arguments.txt"), "0\n\n");
}

TEST_F(ProgramTest, RunsBatchFilesThroughTheCommandInterpreter) {
  temporary_.write_program("c/COMMAND.COM", argument_recorder);
  temporary_.write_file("c/qv/setup.bat", "@echo off\r\n");  // run by COMSPEC, not by the host
  ScopedVariable comspec("COMSPEC", "C:\\COMMAND.COM");
  EXPECT_EQ(run_program(machine_, "C:\\QV\\SETUP", "one two").error(), 0);
  EXPECT_EQ(temporary_.read_file("arguments.txt"), "1\n/C C:\\QV\\SETUP.BAT one two\n");
  EXPECT_EQ(run_program(machine_, "c:\\qv\\setup.bat", "").error(), 0);
  EXPECT_EQ(temporary_.read_file("arguments.txt"), "1\n/C C:\\QV\\SETUP.BAT\n");

  ScopedVariable no_comspec("COMSPEC", std::nullopt);
  EXPECT_EQ(run_program(machine_, "C:\\QV\\SETUP", "").error(), 2);
}

TEST_F(ProgramTest, ExitWordHoldsStatusAndHowTheProgramEnded) {
  temporary_.write_program("c/SEVEN.EXE", "#!/bin/sh\nexit 7\n");
  temporary_.write_program("c/KILLED.EXE", "#!/bin/sh\nkill -TERM $$\n");
  EXPECT_EQ(run_program(machine_, "C:\\SEVEN", "").value_or(0), 7);
  const Result<std::uint16_t> killed = run_program(machine_, "C:\\KILLED", "");
  EXPECT_EQ(killed.error(), 0);
  EXPECT_EQ(killed.value_or(0), 0x100 | 15);  // ended by a signal; the low byte names it
}

TEST_F(ProgramTest, AProgramThatCannotStartIsAnError) {
  temporary_.write_file("c/PLAIN.EXE", "#!/bin/sh\nexit 0\n");  // no execute permission
  temporary_.write_program("c/GARBAGE.EXE", "MZ this is no host program\n");
  EXPECT_EQ(run_program(machine_, "C:\\PLAIN", "").error(), 5);
  // Never handed to a host shell instead.
  EXPECT_EQ(run_program(machine_, "C:\\GARBAGE", "").error(), 11);
}

TEST_F(ProgramTest, TheChildSeesTheMachineButNotTheKeysOrTranscript) {
  temporary_.write_program(
      "c/ENV.EXE",
      "#!/bin/sh\necho \"keys=${DOS_KEYS-none} transcript=${DOS_TRANSCRIPT-none} "
      "machine=$DOS_MACHINE other=$OTHER_SETTING\"\n");
  ScopedVariable keys("DOS_KEYS", "{Enter}");
  ScopedVariable transcript("DOS_TRANSCRIPT", "/tmp/transcript");
  ScopedVariable machine("DOS_MACHINE", "/elsewhere");
  ScopedVariable other("OTHER_SETTING", "kept");
  StandardStreams streams;
  streams.output = temporary_.path("out.txt");
  EXPECT_EQ(run_program(machine_, "C:\\ENV", "", streams).error(), 0);
  EXPECT_EQ(temporary_.read_file("out.txt"), "keys=none transcript=none machine=" +
                                                 temporary_.directory().string() + " other=kept\n");
}

TEST_F(ProgramTest, RedirectsTheStandardStreams) {
  temporary_.write_program("c/CAT.EXE", "#!/bin/sh\nexec cat\n");
  temporary_.write_file("in.txt", "first\n");
  StandardStreams streams;
  streams.input = temporary_.path("in.txt");
  streams.output = temporary_.path("out.txt");
  temporary_.write_file("out.txt", "old contents that are longer\n");
  EXPECT_EQ(run_program(machine_, "C:\\CAT", "", streams).error(), 0);
  EXPECT_EQ(temporary_.read_file("out.txt"), "first\n");
  streams.append_output = true;
  EXPECT_EQ(run_program(machine_, "C:\\CAT", "", streams).error(), 0);
  EXPECT_EQ(temporary_.read_file("out.txt"), "first\nfirst\n");

  streams.input = temporary_.path("missing.txt");
  EXPECT_EQ(run_program(machine_, "C:\\CAT", "", streams).error(), 2);
}

// Makes FOLDER the process's working directory until the end of the scope.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;
  ~ScopedWorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST_F(ProgramTest, AProgramStartsInTheCurrentDirectoryOfTheCurrentDrive) {
  // Stands for a DOS program that writes a file by a relative name.
  constexpr std::string_view relative_writer = "#!/bin/sh\necho made > MADE.TXT\n";
  temporary_.write_program("c/bin/WRITER.EXE", relative_writer);
  temporary_.write_program("c/bin/WRITE.BAT", relative_writer);
  temporary_.write_program("c/COMMAND.COM", relative_writer);
  ScopedVariable interpreter("COMSPEC", "C:\\COMMAND.COM");
  std::filesystem::create_directories(temporary_.path("c/qv/Data"));
  test_support::TemporaryDirectory caller("caller");
  ScopedWorkingDirectory working(caller.path());

  struct Case {
    std::string current;  // the current directory of C:, "" for the root
    std::string program;
    std::string written;  // where MADE.TXT must land, relative to the machine
  };
  const Case cases[] = {
      {"", "C:\\BIN\\WRITER", "c/MADE.TXT"},
      {"\\QV\\DATA", "C:\\BIN\\WRITER", "c/qv/Data/MADE.TXT"},
      {"\\QV", "\\BIN\\WRITE.BAT", "c/qv/MADE.TXT"},
  };
  for (const Case& test : cases) {
    ASSERT_TRUE(machine_.update_state([&](MachineState& state) {
      if (test.current.empty()) {
        state.current_directories.erase('C');
      } else {
        state.current_directories['C'] = test.current;
      }
    }));
    EXPECT_EQ(run_program(machine_, test.program, "").error(), 0) << test.program;
    EXPECT_EQ(temporary_.read_file(test.written), "made\n") << test.current;
    std::filesystem::remove(temporary_.path(test.written));
    EXPECT_TRUE(std::filesystem::is_empty(caller.path())) << test.current;
  }

  // A current directory that is gone starts nothing, and nowhere else.
  ASSERT_TRUE(machine_.update_state(
      [](MachineState& state) { state.current_directories['C'] = "\\GONE"; }));
  EXPECT_EQ(run_program(machine_, "C:\\BIN\\WRITER", "").error(), 3);
  EXPECT_TRUE(std::filesystem::is_empty(caller.path()));
}

TEST(ProgramCommandTail, JoinsTheArgumentsWithBlanks) {
  char program[] = "install";
  char first[] = "/c";
  char second[] = "del x";
  char* arguments[] = {program, first, second, nullptr};
  EXPECT_EQ(command_tail(3, arguments), "/c del x");
  EXPECT_EQ(command_tail(1, arguments), "");
}

TEST(ProgramCommandTail, AsksForHelpOnlyWithSlashQuestionMarkAlone) {
  for (const char* tail : {"/?", " /? ", "\t/?"}) EXPECT_TRUE(asks_for_help(tail)) << tail;
  for (const char* tail : {"", "/", "-?", "/??", "/? x", "x /?", "/?/?"}) {
    EXPECT_FALSE(asks_for_help(tail)) << tail;
  }
}

}  // namespace
}  // namespace dos

// The interactive prompt of the built interpreter, driven by key scripts and read back from
// its transcript.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_transcript.h"

namespace {

using dos::test_support::built_program;
using dos::test_support::ProgramRun;
using dos::test_support::read_transcript_file;
using dos::test_support::run_on_machine;
using dos::test_support::TemporaryMachine;
using dos::test_support::TranscriptScreen;

// The screen's lines, without the blanks at their ends, down to its last one with text.
std::string screen_text(const TranscriptScreen& screen) {
  std::vector<std::string> lines = screen.rows;
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class CommandPromptPrompt : public testing::Test {
 protected:
  CommandPromptPrompt() : machine_("[drives]\na = disks/one\nc = c\n") {
    std::filesystem::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
  }

  ProgramRun prompt(std::string_view keys, std::string_view tail = {}) {
    return run_on_machine(machine_.path("c/COMMAND.COM"), tail, machine_.directory(),
                          {{"DOS_KEYS", std::string(keys)},
                           {"DOS_TRANSCRIPT", transcript().string()},
                           {"COMSPEC", "C:\\COMMAND.COM"},
                           {"PATH", std::nullopt}});
  }

  std::filesystem::path transcript() const { return machine_.path("transcript.txt"); }
  std::string last_screen() const {
    return screen_text(read_transcript_file(transcript()).screens.back());
  }

  TemporaryMachine machine_;
};

TEST_F(CommandPromptPrompt, RunsTypedCommandsOnTheScreen) {
  machine_.write_file("disks/one/.label", "QV DISK 1\n");
  std::filesystem::create_directories(machine_.path("c/QV"));
  const ProgramRun run = prompt("vol a:{Enter}cd qv{Enter}echo hi{Enter}exit{Enter}");
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(last_screen(),
            "C:\\>vol a:\n"
            "\n"
            " Volume in drive A is QV DISK 1\n"
            "\n"
            "C:\\>cd qv\n"
            "\n"
            "C:\\QV>echo hi\n"
            "hi\n"
            "\n"
            "C:\\QV>exit\n");
  // The first screen is the one the first key was read on: the prompt and nothing else.
  EXPECT_EQ(screen_text(read_transcript_file(transcript()).screens.front()), "C:\\>\n");
}

TEST_F(CommandPromptPrompt, EditsTheLineAsDosDoes) {
  const ProgramRun run = prompt(
      "ecx{Backspace}ho one{Enter}{F3}{Backspace}{Backspace}{Backspace}two{Enter}"
      "junk{Esc}echo three{Enter}exit{Enter}");
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(last_screen(),
            "C:\\>echo one\n"
            "one\n"
            "\n"
            "C:\\>echo two\n"
            "two\n"
            "\n"
            "C:\\>junk\\\n"
            "    echo three\n"
            "three\n"
            "\n"
            "C:\\>exit\n");
}

TEST_F(CommandPromptPrompt, EchoOffHidesThePromptAndPromptChangesIt) {
  prompt("prompt $n$g{Enter}ver{Enter}echo off{Enter}echo quiet{Enter}exit{Enter}");
  EXPECT_EQ(last_screen(),
            "C:\\>prompt $n$g\n"
            "\n"
            "C>ver\n"
            "\n"
            "DOS machine Version 6.22\n"
            "\n"
            "\n"
            "C>echo off\n"
            "echo quiet\n"
            "quiet\n"
            "exit\n");
}

TEST_F(CommandPromptPrompt, RunsForWithItsVariableAndAsksForTheTimeWithTheKeyboard) {
  prompt(
      "for %v in (a b) do echo %v{Enter}time{Enter}1x{Backspace}{Backspace}25{Enter}{Enter}"
      "exit{Enter}");
  std::string screen = last_screen();
  // The clock's reading is whatever it is; the rest of the screen is fixed.
  const std::size_t clock = screen.find("Current time is ");
  ASSERT_NE(clock, std::string::npos) << screen;
  screen.erase(clock + 16, screen.find('\n', clock) - clock - 16);
  EXPECT_EQ(screen,
            "C:\\>for %v in (a b) do echo %v\n"
            "\n"
            "C:\\>echo a\n"
            "a\n"
            "\n"
            "C:\\>echo b\n"
            "b\n"
            "\n"
            "C:\\>time\n"
            "Current time is \n"
            "Enter new time: 25\n"
            "Invalid time\n"
            "Enter new time:\n"
            "\n"
            "C:\\>exit\n");
}

TEST_F(CommandPromptPrompt, EndsWithStatus125WhenTheKeysRunOut) {
  const ProgramRun run = prompt("dir");
  EXPECT_EQ(run.status(), 125);
}

TEST_F(CommandPromptPrompt, ProgramsStartedFromThePromptGetTheEnvironmentOfAutoexec) {
  machine_.write_file("c/AUTOEXEC.BAT", "@echo off\r\nset QV_D=C\r\n");
  machine_.write_program("c/SHOWENV.COM", "#!/bin/sh\nprintf '%s\\r\\n' \"$QV_D\"\n");
  const ProgramRun run = prompt("showenv > env.txt{Enter}exit{Enter}", "/P");
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(machine_.read_file("c/ENV.TXT"), "C\r\n");
  // After AUTOEXEC.BAT a blank line comes before the first prompt.
  EXPECT_EQ(last_screen(), "\nC:\\>showenv > env.txt\n\nC:\\>exit\n");
}

// The transcript is the console's: a program it starts holds no descriptor of it.
TEST_F(CommandPromptPrompt, ProgramsStartedFromThePromptDoNotHoldTheTranscriptOpen) {
  machine_.write_program("c/HELD.COM", "#!/bin/sh\nls -l /proc/$$/fd/\n");
  const ProgramRun run = prompt("held{Enter}exit{Enter}");
  EXPECT_EQ(run.status(), 0);
  EXPECT_NE(run.standard_output.find("HELD.COM"), std::string::npos) << run.standard_output;
  EXPECT_EQ(run.standard_output.find("transcript.txt"), std::string::npos) << run.standard_output;
}

TEST_F(CommandPromptPrompt, ARestartFromThePermanentPromptStartsTheMachineAgain) {
  std::filesystem::copy_file(built_program("warmboot"), machine_.path("c/WARMBOOT.COM"));
  machine_.write_file("c/AUTOEXEC.BAT", "@echo started\r\n");
  std::filesystem::create_directories(machine_.path("c/QV"));
  prompt("set X=before{Enter}cd qv{Enter}\\warmboot{Enter}set > c:\\env.txt{Enter}exit{Enter}",
         "/P");
  EXPECT_EQ(machine_.machine().state().restarts, 1u);
  // The screen starts anew, AUTOEXEC.BAT runs again, the directory is the root again, and what
  // SET changed before the restart is gone.
  EXPECT_EQ(last_screen(), "started\n\nC:\\>set > c:\\env.txt\n\nC:\\>exit\n");
  const std::string environment = "\r\n" + machine_.read_file("c/ENV.TXT");
  EXPECT_EQ(environment.find("\r\nX=before\r\n"), std::string::npos);
  EXPECT_NE(environment.find("\r\nCOMSPEC=C:\\COMMAND.COM\r\n"), std::string::npos);
}

}  // namespace

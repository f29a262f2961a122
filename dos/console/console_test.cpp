#include "dos/console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace dos {
namespace {

using test_support::read_host_file;
using test_support::ScopedVariable;
using test_support::TemporaryMachine;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

using ProbeRun = test_support::ProgramRun;

// Runs console_probe on MACHINE with its standard streams in files (so with no terminal),
// the environment's DOS_ variables replaced by VARIABLES.
ProbeRun run_probe(const TemporaryMachine& machine, const test_support::VariableChanges& variables,
                   const std::string& tail = "") {
  EXPECT_NE(std::getenv("SUITE_BIN"), nullptr)
      << "SUITE_BIN names the folder of the built programs";
  return test_support::run_on_machine(test_support::built_program("console_probe"), tail,
                                      machine.directory(), variables);
}

class ConsoleProbe : public testing::Test {
 protected:
  std::string transcript_path() const { return machine_.path("transcript.txt").string(); }
  std::vector<std::string> transcript() const {
    return lines_of(read_host_file(transcript_path()));
  }

  TemporaryMachine machine_{TemporaryMachine::fixed_and_floppy};
};

TEST_F(ConsoleProbe, KeysRunningOutEndTheProgramWith125) {
  const ProbeRun run =
      run_probe(machine_, {{"DOS_KEYS", "a{F1}"}, {"DOS_TRANSCRIPT", transcript_path()}});
  EXPECT_EQ(run.exit_status, 125);
  EXPECT_EQ(run.standard_error, "no more keys\n");
  const std::vector<std::string> lines = transcript();
  ASSERT_GE(lines.size(), 53U);
  EXPECT_EQ(lines.back(), "@ exit 125");
  // The exit screen comes last, and shows what the probe wrote for the keys it read.
  const auto exit_screen = lines.end() - 53;
  EXPECT_TRUE(exit_screen->starts_with("=== screen 4 exit cursor ")) << *exit_screen;
  EXPECT_NE(exit_screen[8].find("key 97"), std::string::npos) << exit_screen[8];
  EXPECT_NE(exit_screen[9].find("key 0 59"), std::string::npos) << exit_screen[9];
  EXPECT_NE(std::find(lines.begin(), lines.end(), "@ key a"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "@ key {F1}"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "=== screen 3 key-wait cursor 7,10"),
            lines.end());
}

TEST_F(ConsoleProbe, NoTerminalAndNoKeysIsAnEmptyScript) {
  EXPECT_EQ(run_probe(machine_, {}).exit_status, 125);
}

TEST_F(ConsoleProbe, DelaysOfAKeyScriptTakeNoTime) {
  const auto started = std::chrono::steady_clock::now();
  const ProbeRun run =
      run_probe(machine_, {{"DOS_KEYS", "q"}, {"DOS_TRANSCRIPT", transcript_path()}}, "delay");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
  EXPECT_EQ(run.exit_status, 0);
  const std::vector<std::string> lines = transcript();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "@ delay 2000"), lines.end());
  EXPECT_EQ(lines.back(), "@ exit 0");
}

TEST_F(ConsoleProbe, ToneSweepIsOneToneRun) {
  run_probe(machine_, {{"DOS_KEYS", "q"}, {"DOS_TRANSCRIPT", transcript_path()}}, "tone");
  const std::vector<std::string> lines = transcript();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("@ sound"); }),
            1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "@ sound 50-500"), lines.end());
}

TEST_F(ConsoleProbe, HostCommandsChangeTheDiskAndReachNoProgram) {
  run_probe(machine_, {{"DOS_KEYS", "{swap A}q"}, {"DOS_TRANSCRIPT", transcript_path()}});
  EXPECT_EQ(machine_.machine().state().inserted_disks.at('A'), 1);
  std::vector<std::string> lines = transcript();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "@ key {swap A}"), lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("=== screen"); }),
            2);  // one key read and the exit

  run_probe(machine_, {{"DOS_KEYS", "{eject a}q"}});
  EXPECT_EQ(machine_.machine().state().inserted_disks.at('A'), -1);
}

TEST_F(ConsoleProbe, TranscriptIsAppendedTo) {
  run_probe(machine_, {{"DOS_KEYS", "q"}, {"DOS_TRANSCRIPT", transcript_path()}});
  run_probe(machine_, {{"DOS_KEYS", ""}, {"DOS_TRANSCRIPT", transcript_path()}});
  const std::vector<std::string> lines = transcript();
  EXPECT_EQ(lines[0], "=== screen 1 key-wait cursor 7,8");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "@ exit 0"), lines.end());
  EXPECT_EQ(lines.back(), "@ exit 125");
}

TEST_F(ConsoleProbe, BadKeyScriptIsRefusedBeforeTheProgramStarts) {
  const ProbeRun run =
      run_probe(machine_, {{"DOS_KEYS", "y{Retrun}"}, {"DOS_TRANSCRIPT", transcript_path()}});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.standard_error, "key script: unknown key name {Retrun}\n");
  EXPECT_EQ(read_host_file(transcript_path()), "");
}

TEST(ConsoleStart, RunsProgramsAndWritesThemToTheTranscript) {
  const TemporaryMachine machine;
  machine.write_program("c/HELLO.COM", "#!/bin/sh\nexit 3\n");
  const ScopedVariable keys("DOS_KEYS", "");
  const ScopedVariable transcript("DOS_TRANSCRIPT", machine.path("transcript.txt").string());
  const Machine opened = machine.machine();
  {
    const Result<std::unique_ptr<Console>> started = Console::start(opened);
    ASSERT_TRUE(started) << started.message();
    const Result<std::uint16_t> exit_word = (*started)->run_program("C:\\HELLO.COM", "a  b");
    EXPECT_EQ(exit_word.error(), 0);
    EXPECT_EQ(exit_word.value_or(0), 3);
  }
  const std::vector<std::string> lines = lines_of(machine.read_file("transcript.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "@ run C:\\HELLO.COM a  b");
  EXPECT_EQ(lines.back(), "@ exit 0");  // the console finished when it was dropped
}

TEST(ConsoleStart, RefusesATranscriptThatCannotBeOpened) {
  const TemporaryMachine machine;
  const ScopedVariable keys("DOS_KEYS", "");
  const ScopedVariable transcript("DOS_TRANSCRIPT", machine.directory().string());
  const Machine opened = machine.machine();
  testing::internal::CaptureStderr();
  const Result<std::unique_ptr<Console>> started = Console::start(opened);
  const std::string standard_error = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(started);
  EXPECT_EQ(started.message(),
            "cannot open the transcript " + machine.directory().string() + ": Is a directory");
  EXPECT_EQ(standard_error, started.message() + "\n");
}

TEST(ConsoleStart, VideoSegmentFollowsTheVideoMode) {
  const ScopedVariable keys("DOS_KEYS", "");
  const ScopedVariable transcript("DOS_TRANSCRIPT", std::nullopt);
  for (auto [ini, segment] : {std::pair{"[machine]\nvideo_mode = 7\n", 0xB000},
                              std::pair{"[machine]\nvideo_mode = 3\n", 0xB800}}) {
    const TemporaryMachine machine(ini);
    const Machine opened = machine.machine();
    const Result<std::unique_ptr<Console>> started = Console::start(opened);
    ASSERT_TRUE(started) << started.message();
    EXPECT_EQ((*started)->video_segment(), segment);
  }
}

}  // namespace
}  // namespace dos

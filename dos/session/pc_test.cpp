// The running PC headless: pc on a machine in a temporary directory with one key script from
// the power-on to the power-off, read back from its one transcript.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_transcript.h"

namespace dos::session {
namespace {

namespace fs = std::filesystem;
using test_support::built_program;
using test_support::ProgramEnvironment;
using test_support::ProgramRun;
using test_support::read_transcript_file;
using test_support::TemporaryMachine;
using test_support::Transcript;

// A host program that asks for a name and says what it read (without the CR of the line).
constexpr std::string_view asking_program =
    "#!/bin/sh\n"
    "printf 'host says hi\\r\\n'\n"
    "printf 'name? '\n"
    "read name\n"
    "printf 'got [%s]\\r\\n' \"${name%?}\"\n";

class PcRunningPc : public testing::Test {
 protected:
  PcRunningPc() {
    fs::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
    fs::copy_file(built_program("warmboot"), machine_.path("c/WARMBOOT.EXE"));
    machine_.write_program("c/ASK.COM", asking_program);
    machine_.write_program("c/QUIET.COM", "#!/bin/sh\nprintf 'quiet one\\r\\n'\n");
    machine_.write_file("disks/two/.label", "SECOND\n");
  }

  ProgramRun power_on(std::string_view keys) {
    return test_support::power_on_machine(machine_.directory(), keys, transcript_file());
  }
  fs::path transcript_file() const { return machine_.path("transcript.txt"); }
  Transcript transcript() const { return read_transcript_file(transcript_file()); }

  TemporaryMachine machine_{TemporaryMachine::fixed_and_floppy};
};

TEST_F(PcRunningPc, AHostProgramReadsATypedLineAndItsOutputStaysOnTheScreen) {
  const ProgramRun run = power_on("ask{Enter}bob{Enter}exit{Enter}");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript session = transcript();
  EXPECT_EQ(session.events_starting("@ run"),
            (std::vector<std::string>{"@ run C:\\COMMAND.COM /P", "@ run C:\\ASK.COM "}));
  ASSERT_FALSE(session.screens.empty());
  const auto& last = session.screens.back();
  EXPECT_EQ(last.heading.find(" power-off "), std::string("=== screen ").size() +
                                                    std::to_string(session.screens.size()).size())
      << last.heading;
  // The line typed for it is echoed where it asked, and what it read comes back whole.
  const int asked = last.row_with("C:\\>ask", 1);
  ASSERT_GT(asked, 0);
  EXPECT_EQ(last.row_with("host says hi", 1), asked + 1);
  EXPECT_EQ(last.row_with("name? bob", 1), asked + 2);
  EXPECT_EQ(last.row_with("got [bob]", 1), asked + 3);
  EXPECT_EQ(last.row_with("C:\\>exit", 1), asked + 5);
  // The screen at the program's end shows the same, with its status after it.
  const auto ended = std::find_if(session.screens.begin(), session.screens.end(),
                                  [](const auto& screen) {
                                    return screen.heading.find(" program-end ") != std::string::npos;
                                  });
  ASSERT_NE(ended, session.screens.end());
  EXPECT_TRUE(ended->shows("got [bob]"));
  EXPECT_NE(std::find(session.events.begin(), session.events.end(), "@ exit 0"),
            session.events.end());
}

TEST_F(PcRunningPc, AProgramThatNeverReadsItsInputTakesNoKeys) {
  const ProgramRun run = power_on("quiet{Enter}ver{Enter}exit{Enter}");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript session = transcript();
  ASSERT_FALSE(session.screens.empty());
  const auto& last = session.screens.back();
  EXPECT_TRUE(last.shows("quiet one"));
  EXPECT_TRUE(last.shows("C:\\>ver"));
  EXPECT_FALSE(last.shows("Bad command or file name"));
}

TEST_F(PcRunningPc, ControlBytesOfAProgramAreDosTextOnTheScreen) {
  machine_.write_program("c/RAW.COM",
                         "#!/bin/sh\nprintf 'a\\tb\\033]2;x\\007\\033[2Jz\\r\\n'\n");
  const ProgramRun run = power_on("raw{Enter}exit{Enter}");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript session = transcript();
  ASSERT_FALSE(session.screens.empty());
  const auto& last = session.screens.back();
  // TAB to column 9, ESC as its glyph, BEL as a tone: nothing clears the screen.
  EXPECT_TRUE(last.shows("C:\\>raw"));
  EXPECT_EQ(last.row_with("a       b\u2190]2;x\u2190[2Jz", 1), last.row_with("C:\\>raw", 1) + 1);
}

// An interpreter run for one command has no console of its own: in a running PC its CLS clears
// the session's screen, while a redirected CLS, or one outside a running PC, writes the clear
// sequence.
TEST_F(PcRunningPc, ClsOfAnInterpreterForOneCommandClearsTheSessionsScreen) {
  const ProgramRun run =
      power_on("quiet{Enter}command /c cls{Enter}command /c cls > CLS.TXT{Enter}exit{Enter}");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript session = transcript();
  ASSERT_FALSE(session.screens.empty());
  const auto& last = session.screens.back();
  EXPECT_FALSE(last.shows("quiet one"));
  EXPECT_FALSE(last.shows("\u2190"));
  EXPECT_EQ(last.row_with("C:\\>command /c cls > CLS.TXT", 1), 2);
  EXPECT_EQ(machine_.read_file("c/CLS.TXT"), "\x1b[2J\x1b[H");
  // Outside a running PC its output is the host's, a terminal or a pipe: it gets the sequence.
  const ProgramRun alone = test_support::run_on_machine(built_program("command"), "/ccls",
                                                        machine_.directory(),
                                                        {{"DOS_SESSION", std::nullopt}});
  EXPECT_EQ(alone.status(), 0);
  EXPECT_EQ(alone.standard_output, "\x1b[2J\x1b[H");
}

TEST_F(PcRunningPc, TheRebootUtilityRestartsThePcInPlace) {
  machine_.write_file("c/AUTOEXEC.BAT", "@ECHO OFF\r\nECHO booted\r\n");
  const ProgramRun run = power_on("cd \\{Enter}warmboot{Enter}exit{Enter}");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript session = transcript();
  EXPECT_EQ(session.events_starting("@ run"),
            (std::vector<std::string>{"@ run C:\\COMMAND.COM /P", "@ run C:\\WARMBOOT.EXE ",
                                      "@ run C:\\COMMAND.COM /P"}));
  EXPECT_EQ(machine_.machine().state().restarts, 1u);
  // The screen cleared: the second boot's screen holds only its own boot.
  const auto& last = session.screens.back();
  EXPECT_EQ(last.row_with("booted", 1), 1);
  EXPECT_FALSE(last.shows("warmboot"));
}

TEST_F(PcRunningPc, HostKeysActOnTheMachineAndThePowerKeyPowersOff) {
  const ProgramRun run = power_on("{swap A}vol a:{Enter}{power off}");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript session = transcript();
  EXPECT_EQ(session.events_starting("@ key {"),
            (std::vector<std::string>{"@ key {swap A}", "@ key {Space}", "@ key {Enter}",
                                      "@ key {power off}"}));
  EXPECT_TRUE(session.shows(" Volume in drive A is SECOND"));
  EXPECT_NE(session.screens.back().heading.find(" power-off "), std::string::npos);
  EXPECT_EQ(session.events.back(), "@ exit 0");
}

TEST_F(PcRunningPc, KeysRunningOutEndTheSessionWithTheShellsStatus) {
  const ProgramRun run = power_on("ask{Enter}");
  EXPECT_EQ(run.exit_status, 125);
  EXPECT_TRUE(transcript().screens.back().shows("got []"));
}

TEST(PcRunningPcStart, AMachineThatCannotStartIsOneLineAndNotZero) {
  // A machine without its interpreter does start: its boot asks for one (see the boot's tests).
  const TemporaryMachine no_drives("");
  struct Case {
    const TemporaryMachine& machine;
    std::string reason;
  };
  for (const Case& refused : {Case{no_drives, "has no drives"}}) {
    const ProgramRun run = test_support::run_host_program(
        built_program("pc"), {refused.machine.directory().string()},
        ProgramEnvironment::inherited({{"DOS_KEYS", ""}}));
    EXPECT_EQ(run.exit_status, 1) << refused.reason;
    EXPECT_NE(run.standard_error.find(refused.reason), std::string::npos) << run.standard_error;
    EXPECT_EQ(std::count(run.standard_error.begin(), run.standard_error.end(), '\n'), 1)
        << run.standard_error;
  }
}

}  // namespace
}  // namespace dos::session

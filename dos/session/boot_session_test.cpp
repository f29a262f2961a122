// Powers machines on with the built pc, headless, and reads what their boot showed and left:
// the boot from CONFIG.SYS before the shell, at power-on and at a reboot.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_tmux.h"
#include "dos/testing/test_transcript.h"

namespace dos {
namespace {

namespace fs = std::filesystem;

using test_support::built_program;
using test_support::TemporaryMachine;
using test_support::Transcript;

// A machine with the interpreter in C:\ and in C:\DOS, a small AUTOEXEC.BAT, and whatever
// CONFIG.SYS a test gives it.
class BootSession : public testing::Test {
 protected:
  BootSession() : machine_(TemporaryMachine::one_fixed_drive, {"c/DOS"}) {
    put_program("command", "c/COMMAND.COM");
    put_program("command", "c/DOS/COMMAND.COM");
    machine_.write_file("c/AUTOEXEC.BAT", "@ECHO OFF\r\nECHO AUTOEXEC has run\r\n");
  }

  void put_program(std::string_view built, std::string_view relative) const {
    fs::copy_file(built_program(built), machine_.path(relative));
  }

  // Powers the machine on with CONFIG_SYS (none: no such file) and types KEYS; the run must
  // end with the power off, after EXIT at the boot shell.
  Transcript power_on(std::optional<std::string_view> config_sys, std::string_view keys) {
    if (config_sys) machine_.write_file("c/CONFIG.SYS", *config_sys);
    const fs::path transcript = machine_.path("run.txt");
    const test_support::ProgramRun run =
        test_support::power_on_machine(machine_.directory(), keys, transcript);
    EXPECT_EQ(run.status(), 0) << run.standard_error;
    return test_support::read_transcript_file(transcript);
  }

  // The rows of the last screen, down to the last that holds anything.
  static std::vector<std::string> last_rows(const Transcript& transcript) {
    if (transcript.screens.empty()) return {};
    std::vector<std::string> rows;
    for (std::string row : transcript.screens.back().rows) {
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }

  TemporaryMachine machine_;
};

using Rows = std::vector<std::string>;

TEST_F(BootSession, ShowsWhatCannotBeUsedThenStartsTheNamedShell) {
  const Transcript transcript = power_on(
      "DEVICE=C:\\DOS\\HIMEM.SYS\r\nFILES=30\r\ndevice=c:\\dos\\emm386.exe noems\r\n"
      "BUFFERS=15\r\nDOS=HIGH\r\nHELLO THERE\r\nREM a remark\r\n"
      "SHELL=C:\\DOS\\COMMAND.COM C:\\DOS\\ /P\r\n",
      "set{Enter}exit{Enter}");
  EXPECT_EQ(
      last_rows(transcript),
      (Rows{"Bad or missing C:\\DOS\\HIMEM.SYS", "Error in CONFIG.SYS line 1",
            "Bad or missing c:\\dos\\emm386.exe", "Error in CONFIG.SYS line 3",
            "Unrecognized command in CONFIG.SYS", "Error in CONFIG.SYS line 6", "AUTOEXEC has run",
            "", "C:\\>set", "COMSPEC=C:\\DOS\\COMMAND.COM", "", "C:\\>exit"}));
  EXPECT_EQ(transcript.events_starting("@ run ").front(),
            "@ run C:\\DOS\\COMMAND.COM C:\\DOS\\ /P");
}

TEST_F(BootSession, WithoutConfigSysTheBootShellIsCommandComWithP) {
  const Transcript transcript = power_on(std::nullopt, "set{Enter}exit{Enter}");
  EXPECT_EQ(transcript.events_starting("@ run ").front(), "@ run C:\\COMMAND.COM /P");
  EXPECT_EQ(last_rows(transcript),
            (Rows{"AUTOEXEC has run", "", "C:\\>set", "COMSPEC=C:\\COMMAND.COM", "", "C:\\>exit"}));
}

TEST_F(BootSession, AMissingInterpreterIsAskedFor) {
  const Transcript transcript =
      power_on("SHELL=C:\\NOWHERE\\COMMAND.COM /P\r\n",
               "C:\\NONE.COM{Enter}C:\\DOS\\COMMAND.COM C:\\DOS\\ /P{Enter}exit{Enter}");
  EXPECT_EQ(last_rows(transcript),
            (Rows{"Bad or missing Command Interpreter",
                  "Enter correct name of Command Interpreter (eg, C:\\COMMAND.COM)", "C:\\NONE.COM",
                  "Enter correct name of Command Interpreter (eg, C:\\COMMAND.COM)",
                  "C:\\DOS\\COMMAND.COM C:\\DOS\\ /P", "AUTOEXEC has run", "", "C:\\>exit"}));
}

constexpr std::string_view menu_config_sys =
    "[MENU]\r\n"
    "MENUITEM=PLAIN, Plain DOS\r\n"
    "MENUITEM=NET, DOS with the network\r\n"
    "MENUDEFAULT=PLAIN, 10\r\n"
    "[PLAIN]\r\n"
    "SET MODE=PLAIN\r\n"
    "[NET]\r\n"
    "SET MODE=NETWORK\r\n"
    "DEVICE=C:\\NET\\PROTMAN.DOS\r\n"
    "[COMMON]\r\n"
    "SET TEMP=C:\\DOS\r\n";

// The keys can end while the boot waits, at its question or at its menu: the power key
// powers off, a key script that runs out ends the session as it ends a program.
TEST_F(BootSession, KeysThatEndDuringTheBootEndTheSession) {
  fs::remove(machine_.path("c/COMMAND.COM"));
  struct Case {
    std::string_view config_sys;
    std::string_view keys;
    int status;
  };
  for (const Case& ending :
       {Case{"", "C:\\COMMAND.COM{Enter}", 125}, Case{"", "C:\\COM{power off}", 0},
        Case{menu_config_sys, "2", 125}, Case{menu_config_sys, "{power off}", 0}}) {
    machine_.write_file("c/CONFIG.SYS", ending.config_sys);
    const test_support::ProgramRun run =
        test_support::power_on_machine(machine_.directory(), ending.keys, machine_.path("run.txt"));
    EXPECT_EQ(run.status(), ending.status) << ending.keys << run.standard_error;
    EXPECT_TRUE(test_support::read_transcript_file(machine_.path("run.txt"))
                    .events_starting("@ run ")
                    .empty())
        << ending.keys;
  }
}

TEST_F(BootSession, AMenuAnsweredByAKeyAppliesItsBlockAndSetsConfig) {
  machine_.write_file("c/AUTOEXEC.BAT",
                      "@ECHO OFF\r\nGOTO %CONFIG%\r\n:PLAIN\r\nECHO plain\r\n"
                      "GOTO END\r\n:NET\r\nECHO network\r\n:END\r\n");
  const Transcript transcript = power_on(menu_config_sys, "2{Enter}set{Enter}exit{Enter}");
  ASSERT_FALSE(transcript.screens.empty());
  const test_support::TranscriptScreen& menu = transcript.screens.front();
  EXPECT_TRUE(menu.shows("1. Plain DOS"));
  EXPECT_TRUE(menu.shows("2. DOS with the network"));
  EXPECT_TRUE(menu.shows("Enter a choice: 1"));
  EXPECT_EQ(menu.row_with("1. Plain DOS", 3), 5);
  EXPECT_EQ(menu.attribute_at(3, 5), "70");  // the choice shown stands out
  EXPECT_EQ(menu.attribute_at(3, 6), "07");
  // A key script takes no time: the menu waits for its answer without counting down.
  EXPECT_FALSE(transcript.shows("Time remaining"));
  EXPECT_EQ(last_rows(transcript),
            (Rows{"Bad or missing C:\\NET\\PROTMAN.DOS", "Error in CONFIG.SYS line 9", "network",
                  "", "C:\\>set", "CONFIG=NET", "MODE=NETWORK", "TEMP=C:\\DOS",
                  "COMSPEC=C:\\COMMAND.COM", "", "C:\\>exit"}));
}

TEST_F(BootSession, EveryRebootReadsConfigSysAgain) {
  put_program("warmboot", "c/DOS/WARMBOOT.EXE");
  machine_.write_file("c/NEXT.SYS",
                      "SET BOOT=SECOND\r\nSHELL=C:\\DOS\\COMMAND.COM C:\\DOS\\ /P\r\n");
  const Transcript transcript =
      power_on("SET BOOT=FIRST\r\n",
               "set{Enter}copy C:\\NEXT.SYS C:\\CONFIG.SYS{Enter}C:\\DOS\\WARMBOOT{Enter}"
               "set{Enter}exit{Enter}");
  EXPECT_TRUE(transcript.shows("BOOT=FIRST"));
  EXPECT_EQ(last_rows(transcript), (Rows{"AUTOEXEC has run", "", "C:\\>set", "BOOT=SECOND",
                                         "COMSPEC=C:\\DOS\\COMMAND.COM", "", "C:\\>exit"}));
}

TEST_F(BootSession, BreakSetsTheSwitchThatTheShellsBreakShows) {
  for (const auto& [config_sys, shown] :
       {std::pair{"BREAK=ON\r\n", "BREAK is on"}, std::pair{"break = off\r\n", "BREAK is off"},
        std::pair{"FILES=20\r\n", "BREAK is off"}}) {
    const Transcript transcript = power_on(config_sys, "break{Enter}exit{Enter}");
    const std::vector<std::string> rows = last_rows(transcript);
    ASSERT_GE(rows.size(), 3U) << config_sys;
    EXPECT_EQ(rows[rows.size() - 3], shown) << config_sys;
  }
}

TEST_F(BootSession, FilesLimitsWhatAProgramOfTheSessionOpens) {
  put_program("open_files_probe", "c/OPENER.EXE");
  for (const auto& [config_sys, shown] :
       {std::pair{"FILES=8\r\n", "opened 3 files, then DOS error 4"},
        std::pair{"FILES=45\r\n", "opened 40 files, then DOS error 4"},
        std::pair{"", "opened 3 files, then DOS error 4"}}) {
    const Transcript transcript = power_on(config_sys, "OPENER{Enter}exit{Enter}");
    EXPECT_TRUE(transcript.screens.back().shows(shown)) << config_sys;
  }
}

// In a terminal the menu's timeout runs in real time and takes the default when it runs out.
TEST_F(BootSession, InATerminalTheMenuTimeoutTakesTheDefault) {
  if (!test_support::TmuxServer::installed()) GTEST_SKIP() << "tmux is missing";
  machine_.write_file("c/CONFIG.SYS",
                      "[MENU]\r\nMENUITEM=PLAIN\r\nMENUITEM=NET\r\nMENUDEFAULT=NET,1\r\n"
                      "[PLAIN]\r\n[NET]\r\nSET MODE=NETWORK\r\n");
  const test_support::TmuxServer server(machine_.directory());
  ASSERT_TRUE(server.start(80, 25,
                           "env -u DOS_KEYS -u DOS_TRANSCRIPT -u DOS_MACHINE LANG=C.UTF-8 " +
                               built_program("pc").string() + " " + machine_.directory().string() +
                               "; sleep 60"));
  ASSERT_TRUE(server.wait_for("Time remaining: 01")) << server.capture();
  ASSERT_TRUE(server.wait_for("C:\\>")) << server.capture();
  server.send("set");
  server.send("Enter");
  const std::optional<std::string> listed = server.wait_for("MODE=NETWORK");
  ASSERT_TRUE(listed) << server.capture();
  EXPECT_NE(listed->find("CONFIG=NET"), std::string::npos) << *listed;
  server.send("exit");
  server.send("Enter");
}

}  // namespace
}  // namespace dos

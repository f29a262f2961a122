// The demo as the README starts it (dist/demo, which ./run demo calls after its build), run
// headless with one key script from the power-on to the power-off: A:\INSTALL at the booted
// prompt, a whole installation of the sample distribution from both disks, the boot files
// modified, and the reboot of the PC into the installed configuration.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "dbservices/testing/test_support.h"
#include "dist/testing/sample_distribution_testing.h"
#include "dos/machine.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "install/sequence/testing/install_run.h"

namespace {

namespace fs = std::filesystem;
using dos::test_support::built_program;
using dos::test_support::ProgramEnvironment;
using dos::test_support::ProgramRun;
using dos::test_support::read_host_file;
using dos::test_support::TemporaryDirectory;
using dos::test_support::TranscribedRun;
using dos::test_support::Transcript;
using sample_distribution::testing::source_folder;

// The keys of a fresh installation from A to C with the sample database, as an operator
// presses them: the second disk when it is asked for, M)odify for the boot files, and the
// floppy taken out before Enter reboots.
const std::string whole_installation =
    "acy"
    "s"
    "{swap A}{Enter}"
    "{Enter}{Enter}{Enter}m"
    "{Enter}{eject A}{Enter}";

const std::string machine_autoexec =
    "@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\DOS\r\nSET TEMP=C:\\DOS\r\nECHO.\r\n"
    "ECHO The Quorvane distribution is in drive A. Type A:\\INSTALL to install it.\r\n";

class DemoTest : public ::testing::Test {
 protected:
  fs::path machine_folder() const { return folder_.path() / "demo-machine"; }
  std::string machine_file(std::string_view relative) const {
    return read_host_file(machine_folder() / relative);
  }
  unsigned restarts() const { return dos::parse_state_text(machine_file(".state")).restarts; }

  // KEYS: everything typed in the session.
  TranscribedRun run_demo(const std::string& keys) const {
    const fs::path transcript = folder_.path() / "transcript.txt";
    return dos::test_support::with_transcript(
        dos::test_support::run_host_program(
            source_folder() / "dist" / "demo",
            {"--bin", built_program("install").parent_path().string(), machine_folder().string()},
            ProgramEnvironment::inherited(dos::test_support::headless({}, keys, transcript))),
        transcript);
  }

  TemporaryDirectory folder_{"demo-test"};
};

const std::string install_command = "a:\\install{Enter}";

TEST_F(DemoTest, InstallsFromBothDisksAndBootsTheInstalledConfiguration) {
  const TranscribedRun run = run_demo(install_command + whole_installation + "exit{Enter}");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript& transcript = run.transcript;

  // The machine boots to its prompt and says what to type.
  ASSERT_FALSE(transcript.screens.empty());
  EXPECT_TRUE(transcript.screens.front().shows("Type A:\\INSTALL to install it."));
  EXPECT_TRUE(transcript.screens.front().shows("C:\\>"));

  // Both disks: the archive tool comes from the first, the programs and the database from the
  // second, which the installer asked for by its label.
  EXPECT_TRUE(transcript.shows("   Enter disk labeled [ QVDISK2 ]"));
  EXPECT_EQ(transcript.events_starting("@ run C:\\COMMAND.COM /cC:\\qv\\pkunzip"),
            (std::vector<std::string>{
                "@ run C:\\COMMAND.COM /cC:\\qv\\pkunzip -O A:\\PROGRAMS.DVN C:\\QV\\BIN > nul",
                "@ run C:\\COMMAND.COM /cC:\\qv\\pkunzip -O A:\\SAMPLE.DVN C:\\QV > nul"}));
  EXPECT_EQ(dbservices::testing::select_texts(machine_folder() / "c/QV/QUORVANE.DBS",
                                              "select login from users_def order by user_seq"),
            (std::vector<std::string>{"admin   ", "clerk   ", "guest   "}));

  // The boot file stages' progress, on the screens recorded at their delays.
  EXPECT_TRUE(
      std::any_of(transcript.screens.begin(), transcript.screens.end(), [](const auto& screen) {
        return screen.heading.find(" delay ") != std::string::npos &&
               screen.shows("   Done Modifying CONFIG.SYS");
      }));

  // The boot files: the originals kept as the backups, the new ones with the block.
  EXPECT_EQ(machine_file("c/AUTOEXEC.QV"), machine_autoexec);
  const std::string autoexec = machine_file("c/AUTOEXEC.BAT");
  EXPECT_NE(autoexec.find("\r\nPATH C:\\DOS;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN\r\n"),
            std::string::npos)
      << autoexec;
  EXPECT_NE(autoexec.find("\r\npstartsq qv_menu\r\n"), std::string::npos) << autoexec;
  EXPECT_NE(machine_file("c/CONFIG.SYS"), machine_file("c/CONFIG.QV"));

  // The reboot: the installer's reboot utility, then the boot runs the new AUTOEXEC.BAT, whose
  // block starts the menu with the settings it made, and leaves the prompt in C:\QV.
  EXPECT_EQ(restarts(), 1u);
  const std::vector<std::string>& events = transcript.events;
  const auto reboot =
      std::find(events.begin(), events.end(), "@ run C:\\COMMAND.COM /cC:\\qv\\bin\\warmboot");
  const auto menu =
      std::find(events.begin(), events.end(), "@ run C:\\QV\\BIN\\PSTARTSQ.EXE qv_menu");
  ASSERT_NE(reboot, events.end());
  // Both boots start the shell that CONFIG.SYS names; the second with the environment size
  // that the installer's edit gave it, which the block's variables need.
  EXPECT_EQ(transcript.events_starting("@ run C:\\COMMAND.COM C:\\ /P"),
            (std::vector<std::string>{"@ run C:\\COMMAND.COM C:\\ /P",
                                      "@ run C:\\COMMAND.COM C:\\ /P /E:1112"}));
  EXPECT_FALSE(transcript.shows("Bad or missing"));
  EXPECT_FALSE(transcript.shows("Error in CONFIG.SYS"));
  const auto second_boot =
      std::find(reboot, events.end(), "@ run C:\\COMMAND.COM C:\\ /P /E:1112");
  EXPECT_GT(second_boot, reboot);
  EXPECT_GT(menu, second_boot);
  // The menu stand-in's output stays on the one screen above the prompt, until the power-off.
  const auto& last = transcript.screens.back();
  EXPECT_EQ(
      last.heading.find("=== screen " + std::to_string(transcript.screens.size()) + " power-off"),
      0u)
      << last.heading;
  EXPECT_EQ(last.row_with("PSTARTSQ: here the Quorvane menu qv_menu would start.", 1), 1);
  EXPECT_EQ(last.row_with("  database quorvane in DBPATH=C:\\qv, the engine in "
                          "INFORMIXDIR=C:\\informix",
                          1),
            2);
  EXPECT_TRUE(last.shows("C:\\QV>exit"));
}

TEST_F(DemoTest, RunsAgainFromAFreshMachineAndWithoutARebootGivesThePlainPrompt) {
  ASSERT_EQ(run_demo(install_command + whole_installation + "exit{Enter}").exit_status, 0);
  // Esc at the first question: the earlier installation must be gone, or the installer would
  // have found it; no reboot, so the prompt is the machine's as it was, without a boot.
  const TranscribedRun again = run_demo(install_command + "{Esc}ver{Enter}exit{Enter}");
  ASSERT_EQ(again.exit_status, 0) << again.standard_error;
  EXPECT_FALSE(fs::exists(machine_folder() / "c/QV"));
  EXPECT_EQ(machine_file("c/AUTOEXEC.BAT"), machine_autoexec);
  EXPECT_EQ(restarts(), 0u);
  EXPECT_TRUE(again.transcript.events_starting("@ run C:\\QV").empty());
  ASSERT_FALSE(again.transcript.screens.empty());
  EXPECT_TRUE(again.transcript.screens.back().shows("C:\\>exit"));
}

ProgramRun make_demo_machine(const fs::path& folder) {
  return dos::test_support::run_host_program(
      source_folder() / "dist" / "make_demo_machine",
      {"--bin", built_program("install").parent_path().string(), folder.string()});
}

// The sample distribution as the demo machine holds it, checked as the installer would read
// it, with the AUTOEXEC.BAT that the installed block will be added to.
TEST(DemoMachineTest, ItsDisksPassTheDistributionCheck) {
  const TemporaryDirectory folder("demo-test");
  const ProgramRun made = make_demo_machine(folder.path() / "machine");
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  std::vector<std::string> arguments = {"check", (folder.path() / "machine/disks").string(),
                                        "--autoexec",
                                        (folder.path() / "machine/c/AUTOEXEC.BAT").string()};
  for (const std::string& option : sample_distribution::testing::sample_check_options()) {
    arguments.push_back(option);
  }
  const ProgramRun checked =
      dos::test_support::run_host_program(built_program("mkdist"), arguments);
  EXPECT_EQ(checked.exit_status, 0) << checked.standard_output << checked.standard_error;
  EXPECT_NE(checked.standard_output.find("2 disks, no problems"), std::string::npos)
      << checked.standard_output;
}

TEST(DemoMachineTest, AFolderThatIsNoDemoMachineIsLeftAlone) {
  const TemporaryDirectory folder("demo-test");
  const fs::path letter = folder.path() / "letter.txt";
  { std::ofstream(letter) << "keep me"; }
  const ProgramRun made = make_demo_machine(folder.path());
  EXPECT_EQ(made.exit_status, 1);
  EXPECT_NE(made.standard_error.find("is not a demo machine"), std::string::npos)
      << made.standard_error;
  EXPECT_EQ(read_host_file(letter), "keep me");
  EXPECT_FALSE(fs::exists(folder.path() / "disks"));
}

}  // namespace

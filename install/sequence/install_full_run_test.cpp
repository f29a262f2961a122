// Whole installations by the built install program, headless on temporary machines: the
// distribution's scripts run, the boot files are edited and the closing prompt ends the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "install/sequence/testing/install_run.h"

namespace install {
namespace {

using program_test::expect_operator_screen_restored;
using program_test::InstallMachine;
using program_test::InstallRun;
using program_test::Transcript;

// Keys of the steps of a fresh installation from A to C.
const std::string drives = "acy";
const std::string sample_database = "s";
const std::string second_disk = "{swap A}{Enter}";
const std::string boot_explanation = "{Enter}{Enter}{Enter}";
const std::string floppy_out = "{eject A}{Enter}";

const std::string original_autoexec = "@ECHO OFF\r\nPATH C:\\DOS\r\n";
const std::string original_config = "FILES=20\r\nBUFFERS=10\r\n";
const std::string reboot_run = "@ run C:\\COMMAND.COM /cC:\\qv\\bin\\warmboot";

std::size_t screens_showing(const Transcript& transcript, std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      transcript.screens.begin(), transcript.screens.end(),
      [text](const program_test::TranscriptScreen& screen) { return screen.shows(text); }));
}

std::size_t event_index(const Transcript& transcript, std::string_view event) {
  const auto found = std::find(transcript.events.begin(), transcript.events.end(), event);
  return static_cast<std::size_t>(found - transcript.events.begin());
}

TEST(InstallFullRun, FreshOverTwoDisksWithModifyAndTheReboot) {
  InstallMachine machine;
  // Enter with the labelled second disk still in the drive asks again; without it, reboots.
  const InstallRun run = machine.run(drives + sample_database + second_disk + boot_explanation +
                                     "m" + "{Enter}" + floppy_out);
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript& transcript = run.transcript;

  // From the second title screen on, the title bar shows the distribution's title and version.
  const std::size_t disk_prompt = transcript.first_showing("   Enter disk labeled [ QVDISK2 ]");
  ASSERT_LT(disk_prompt, transcript.screens.size());
  EXPECT_EQ(transcript.screens[disk_prompt].row_with("Quorvane Copyright (C) DVN", 4), 2);
  EXPECT_EQ(transcript.screens[disk_prompt].row_with("V4.0", 64), 2);
  EXPECT_EQ(transcript.events_starting("@ run C:\\COMMAND.COM /cC:\\qv\\pkunzip").size(), 2u);

  EXPECT_EQ(machine.files().read_file("c/QV/QVMAIN.OVL"), "the programs");
  EXPECT_EQ(machine.files().read_file("c/QV/SAMPLE.DBS"), "the sample database");
  EXPECT_TRUE(machine.files().exists("c/QV/BIN/WARMBOOT.EXE"));
  EXPECT_EQ(machine.files().read_file("c/AUTOEXEC.QV"), original_autoexec);
  EXPECT_EQ(machine.files().read_file("c/CONFIG.QV"), original_config);
  const std::string autoexec = machine.files().read_file("c/AUTOEXEC.BAT");
  EXPECT_NE(autoexec.find(";C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"), std::string::npos)
      << autoexec;
  EXPECT_TRUE(autoexec.ends_with("\r\n\x1a"));
  EXPECT_NE(machine.files().read_file("c/CONFIG.SYS"), original_config);

  EXPECT_EQ(screens_showing(transcript, "   Press Enter to reboot system, Esc to escape..."), 2u);
  EXPECT_EQ(transcript.events_starting("@ run C:\\COMMAND.COM /cC:\\qv\\bin"),
            std::vector<std::string>{reboot_run});
  EXPECT_GT(event_index(transcript, reboot_run), event_index(transcript, "@ key {eject A}"));
  EXPECT_EQ(machine.files().machine().state().restarts, 1u);
  EXPECT_EQ(transcript.events.back(), "@ exit 0");
  expect_operator_screen_restored(run);
}

TEST(InstallFullRun, EscAtTheRebootPromptEndsWithoutRebooting) {
  InstallMachine machine;
  const InstallRun run =
      machine.run(drives + sample_database + second_disk + boot_explanation + "m" + "{Esc}");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_TRUE(run.transcript.events_starting("@ run C:\\COMMAND.COM /cC:\\qv\\bin").empty());
  EXPECT_EQ(machine.files().machine().state().restarts, 0u);
  expect_operator_screen_restored(run);
}

TEST(InstallFullRun, ExampleLeavesTheBootFilesAndOnlyAsksForTheFloppy) {
  InstallMachine machine;
  const InstallRun run = machine.run(drives + sample_database + second_disk + boot_explanation +
                                     "e" + "{Enter}" + floppy_out);
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(machine.files().read_file("c/AUTOEXEC.BAT"), original_autoexec);
  EXPECT_EQ(machine.files().read_file("c/CONFIG.SYS"), original_config);
  EXPECT_NE(machine.files().read_file("c/AUTOEXEC.QV").find(";C:\\QV\\BIN;"), std::string::npos);
  // The plain prompt: repeated prompts follow one another in the panel, and nothing is run.
  const std::string prompt = "   Press Enter or Esc to continue...";
  const std::size_t first = run.transcript.first_showing(prompt);
  ASSERT_LT(first + 1, run.transcript.screens.size());
  const program_test::TranscriptScreen& repeated = run.transcript.screens[first + 1];
  EXPECT_NE(repeated.rows[9].find(prompt), std::string::npos);
  EXPECT_NE(repeated.rows[12].find(prompt), std::string::npos);
  EXPECT_TRUE(run.transcript.events_starting("@ run C:\\COMMAND.COM /cC:\\qv\\bin").empty());
  expect_operator_screen_restored(run);
}

TEST(InstallFullRun, CancellingAtTheUpgradeChoiceLoadsNoScript) {
  InstallMachine machine;
  machine.write_dos_lines("c/QV/DVN.DAT", {"earlier"});
  machine.write_dos_lines("c/QV/VERS.DAT", {"V3.0"});
  const InstallRun run = machine.run(drives + "{Enter}{Enter}{Enter}" + "{Esc}" + "n", "/dx");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_TRUE(run.transcript.shows("   Do you wish to U)grade or R)einstall (Esc-Quit)  ? > "));
  EXPECT_FALSE(run.transcript.shows("   Dumping Script"));
  EXPECT_FALSE(machine.files().exists("c/AUTOEXEC.QV"));
  // The debug stop still comes; its question is the last key wait.
  EXPECT_TRUE(run.transcript.screens.size() >= 2 &&
              run.transcript.screens[run.transcript.screens.size() - 2].shows("Continue? (Y/N) "))
      << "no debug stop";
  expect_operator_screen_restored(run);
}

TEST(InstallFullRun, AScriptThatStopsBeforeItsQuitLeavesTheBootFiles) {
  InstallMachine machine;
  machine.write_dos_lines("disks/disk1/INSTALL.CMD", {"m %d%qv", "d %d%qv\\nothing.dat", "q"});
  const InstallRun run = machine.run(drives + sample_database + "{Enter}");
  ASSERT_EQ(run.exit_status, 1) << run.standard_error;  // the installation did not complete
  EXPECT_TRUE(run.transcript.shows("   Could not delete file C:\\QV\\NOTHING.DAT"));
  EXPECT_FALSE(run.transcript.shows("You have the option of having the install"));
  EXPECT_FALSE(run.transcript.shows("Please Remove the floppy"));
  EXPECT_EQ(machine.files().read_file("c/AUTOEXEC.BAT"), original_autoexec);
  EXPECT_FALSE(machine.files().exists("c/AUTOEXEC.QV"));
  expect_operator_screen_restored(run);
}

// COMSPEC unset, or naming no program: the reboot is left out, and the installer ends as usual.
// A batch file that runs the installer tells from its exit status whether the installation
// completed; the operator's own stops are no failure.
TEST(InstallFullRun, TheExitStatusSaysWhetherTheScriptsFailed) {
  struct Case {
    const char* what;
    std::vector<std::string> script;
    std::string keys;
    std::string tail;
    int exit_status;
  };
  const std::string report = "{Enter}";
  const Case cases[] = {
      {"a failed Copy", {"c %s%none.dat %d%none.dat", "q"}, report, "", 1},
      {"a failed Execute", {"m %d%qv", "e c:\\qv\\none", "q"}, report, "", 1},
      {"a failed Uncompress", {"u %s%none.dvn %d%qv", "q"}, report, "", 1},
      {"a failed Load", {"l QVDISK2", "q"}, report, "", 1},
      {"no Quit", {"m %d%qv"}, report, "", 1},
      // With X the script is listed first: a key for its line, then Y to run it.
      {"N at the debug stop after a failure", {"m %d%qv"}, "xy" + report + "n", "/dx", 1},
      {"Esc at the disk prompt", {"l QVDISK9 %s%next.cmd"}, "{Esc}", "", 0},
      {"N at the debug stop after Esc", {"l QVDISK9 %s%next.cmd"}, "xy{Esc}n", "/dx", 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    InstallMachine machine;
    machine.write_dos_lines("disks/disk1/INSTALL.CMD", test.script);
    const InstallRun run = machine.run(drives + sample_database + test.keys, test.tail);
    EXPECT_EQ(run.exit_status, test.exit_status) << run.standard_error;
    EXPECT_EQ(run.transcript.events.back(), "@ exit " + std::to_string(test.exit_status));
    EXPECT_FALSE(run.transcript.shows("You have the option of having the install"));
  }
}

TEST(InstallFullRun, WithoutAnInterpreterToRunTheRebootIsLeftOutQuietly) {
  struct RebootCase {
    std::optional<std::string> comspec;
    std::vector<std::string> runs;
  };
  const RebootCase cases[] = {
      {std::nullopt, {}},
      {"C:\\NONE.COM", {"@ run C:\\NONE.COM /cC:\\qv\\bin\\warmboot"}},
  };
  for (const RebootCase& test : cases) {
    SCOPED_TRACE(test.comspec.value_or("COMSPEC not set"));
    InstallMachine machine;
    machine.write_dos_lines("disks/disk1/INSTALL.CMD", {"m %d%qv", "q"});
    const InstallRun run =
        machine.run(drives + sample_database + boot_explanation + "m" + floppy_out, {},
                    {{"COMSPEC", test.comspec}});
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_TRUE(run.transcript.shows("   Press Enter to reboot system, Esc to escape..."));
    EXPECT_EQ(run.transcript.events_starting("@ run"), test.runs);
    EXPECT_EQ(machine.files().machine().state().restarts, 0u);
    expect_operator_screen_restored(run);
  }
}

// Makes the distribution one disk whose script makes C:\QV and quits, for the options' runs.
void use_one_disk_script(const InstallMachine& machine) {
  machine.write_dos_lines("disks/disk1/INSTALL.CMD", {"m %d%qv", "q"});
}

struct OptionsRun {
  std::string tail;
  std::string keys;
  bool listed;        // the script was listed before it ran
  bool freed_listed;  // its freed lines were listed
  bool debug_stop;    // "Continue? (Y/N) " came after the script
  bool boot_files;    // the boot file editor ran
};

class InstallFullRunOptions : public ::testing::TestWithParam<OptionsRun> {};

TEST_P(InstallFullRunOptions, OptionsAndDebugLettersChangeOnlyWhatTheyShow) {
  const OptionsRun& test = GetParam();
  const InstallMachine machine;
  use_one_disk_script(machine);
  const InstallRun run = machine.run(test.keys, test.tail);
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_TRUE(machine.files().exists("c/QV"));  // INSTALL.CMD ran, whatever /U preset
  EXPECT_FALSE(run.transcript.shows("Invalid Option"));
  EXPECT_EQ(run.transcript.shows("   Dumping Script"), test.listed);
  EXPECT_EQ(run.transcript.shows("   Disposing "), test.freed_listed);
  EXPECT_EQ(run.transcript.shows("Continue? (Y/N) "), test.debug_stop);
  EXPECT_EQ(run.transcript.shows("Do you wish to create E)xamples or M)odify"), test.boot_files);
  EXPECT_EQ(machine.files().exists("c/AUTOEXEC.QV"), test.boot_files);
  expect_operator_screen_restored(run);
}

// Listing a two-line script: a key after each line, then Y to run it.
const std::string listing = "{Space}{Space}y";
const std::string example_and_out = boot_explanation + "e" + floppy_out;

INSTANTIATE_TEST_SUITE_P(
    Options, InstallFullRunOptions,
    ::testing::Values(
        // Lower case and ignored keys at the three prompts; X/U is no option at all.
        OptionsRun{"X/U",
                   "1{F2}cA"
                   "ab{Up}9c"
                   "x{Enter}{Del}y"
                   "s" +
                       example_and_out,
                   false, false, false, true},
        // N at the confirmation asks for both drives again.
        OptionsRun{"", "bdn" + drives + "s" + example_and_out, false, false, false, true},
        OptionsRun{"/u", drives + "s" + example_and_out, false, false, false, true},
        OptionsRun{"/UPGRADE", drives + "s" + example_and_out, false, false, false, true},
        OptionsRun{"/D", drives + "s" + example_and_out, false, false, false, true},
        OptionsRun{"/DEBUG", drives + "s" + example_and_out, false, false, false, true},
        OptionsRun{"/DA /D2", drives + "s" + listing + example_and_out, true, false, false, true},
        OptionsRun{"/da", drives + "s" + listing + example_and_out, true, true, false, true},
        // Other keys than Y and N are ignored at the debug stop; N ends before the boot files.
        OptionsRun{"/dx", drives + "s" + listing + "x{Enter}n", true, false, true, false},
        OptionsRun{"/DX", drives + "s" + listing + "Y" + example_and_out, true, false, true,
                   true}));

}  // namespace
}  // namespace install

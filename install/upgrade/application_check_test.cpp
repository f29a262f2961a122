// The application check of an upgrade on temporary machines, with the kit's command
// interpreter and archive tool: archives whose batch leaves a chosen result, the halts, the
// stale result file, and the utility of the build against real databases.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbrevise/testing/quorvane_fixture.h"
#include "dbservices/testing/test_support.h"
#include "install/upgrade/testing/upgrade_test_support.h"

namespace install {
namespace {

namespace fs = std::filesystem;

using upgrade_testing::panels_at_key_waits;
using upgrade_testing::ProbeRun;
using upgrade_testing::UpgradeMachine;
using upgrade_testing::upper_panel;
using Panel = std::vector<std::string>;
using Panels = std::vector<Panel>;

const std::string pause = "   Press Enter to continue...";
// Through the three screens of the previous version to the upgrade question, and U.
const std::string to_upgrade = "{Enter}{Enter}{Enter}u";

const Panel applications_notice = {"",
                                   "   Install has detected that you have applications not",
                                   "   originally distributed with standard versions of Quorvane",
                                   "   Please contact your VAR for further instructions.",
                                   "",
                                   pause};
const Panel quit_or_continue = {"", "   You may continue if you have received instructions for",
                                "   and upgrading these applications.", "",
                                "   Do you wish to Q)uit or C)ontinue ? >"};

const std::vector<std::string> runs_of_a_check = {
    "@ run C:\\COMMAND.COM /cA:\\pkunzip -o A:\\tblscan.dvn C:\\QV > nul",
    "@ run C:\\COMMAND.COM /cC:",
    "@ run C:\\COMMAND.COM /cC:\\QV\\tblscanb.bat > nul",
    "@ run C:\\COMMAND.COM /cC:",
    "@ run C:\\COMMAND.COM /cdel C:\\qv\\tblscan*.* > nul ",
};

std::vector<std::string> runs(const ProbeRun& run) {
  return run.transcript.events_starting("@ run ");
}

// The panels from the first one after the upgrade question on.
Panels panels_after_question(const ProbeRun& run) {
  const Panels all = panels_at_key_waits(run.transcript);
  return all.size() <= 4 ? Panels{} : Panels(all.begin() + 4, all.end());
}

Panel exit_panel(const ProbeRun& run) {
  if (run.transcript.screens.empty()) return {};
  return upper_panel(run.transcript.screens.back());
}

Panel halt_panel(const std::string& message) {
  return {"", "", "   " + message, "   INSTALL Halting... Press Any Key..."};
}

// The files of the utility still in C:\QV.
std::vector<std::string> utility_files(UpgradeMachine& machine) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(machine.files().path("c/QV"))) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("TBLSCAN")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ApplicationCheck : public ::testing::Test {
 protected:
  ApplicationCheck() { machine_.mark_installation(); }
  UpgradeMachine machine_;
};

TEST_F(ApplicationCheck, AnOkResultGoesOnWithTheUpgradeScreenByScreen) {
  machine_.archive_with_result("OK\r\n");
  // One key before each of the five programs shows the screen it ran under.
  const ProbeRun run =
      machine_.run("assess", to_upgrade + "{Space}{Space}{Space}{Space}{Space}", "A C snap");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.outcome, "script_path=A:\\UPGRADE.CMD quit=0");
  EXPECT_EQ(runs(run), runs_of_a_check);
  const Panel running = {"", "   Running Check Applications Utility"};
  const Panel analyzing = {"", "   Analyzing Results..."};
  EXPECT_EQ(panels_after_question(run), (Panels{{"", "   Uncompressing Check Applications Utility"},
                                                running,
                                                running,
                                                running,
                                                analyzing}));
  // The batch runs with the cursor after the three blanks that begin the line.
  const std::vector<upgrade_testing::TranscriptScreen>& screens = run.transcript.screens;
  ASSERT_GE(screens.size(), 7u);
  EXPECT_NE(screens[6].heading.find("cursor 10,10"), std::string::npos) << screens[6].heading;
  EXPECT_EQ(exit_panel(run), analyzing);
  EXPECT_EQ(utility_files(machine_), std::vector<std::string>{});
  EXPECT_TRUE(machine_.files().exists("c/QV/DVN.DAT"));
}

TEST_F(ApplicationCheck, OkInAnyCaseWithBlanksAroundPassesWithoutAQuestion) {
  for (const char* result : {"ok\r\n", "  ok  \r\nmore\r\n", "OK"}) {
    machine_.archive_with_result(result);
    const ProbeRun run = machine_.run("assess", to_upgrade);
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.outcome, "script_path=A:\\UPGRADE.CMD quit=0") << result;
    EXPECT_EQ(panels_after_question(run), Panels{}) << result;
    EXPECT_EQ(utility_files(machine_), std::vector<std::string>{}) << result;
  }
}

TEST_F(ApplicationCheck, AnyOtherFirstLineAsksToQuitOrContinue) {
  struct Case {
    const char* result;
    const char* keys;  // after the pause of the notice
    const char* outcome;
    std::size_t question_waits;
  };
  // PgDn (0, 51h) and F9 (0, 43h) carry a Q and a C as their second codes; they must not count.
  for (const Case& each :
       {Case{"\r\nOK\r\n", "c", "script_path=A:\\UPGRADE.CMD quit=0", 1},
        Case{"", "{PgDn}{F9}x{Enter}C", "script_path=A:\\UPGRADE.CMD quit=0", 5},
        Case{"SITE APPLICATIONS FOUND\r\n", "q", "script_path=INSTALL.CMD quit=1", 1},
        Case{"NOT OK\r\n", "{F9}{Esc}", "script_path=INSTALL.CMD quit=1", 2}}) {
    machine_.archive_with_result(each.result);
    const ProbeRun run = machine_.run("assess", to_upgrade + "{Enter}" + each.keys);
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.outcome, each.outcome) << each.keys;
    Panels expected{applications_notice};
    expected.insert(expected.end(), each.question_waits, quit_or_continue);
    EXPECT_EQ(panels_after_question(run), expected) << each.keys;
    // The answer is not echoed.
    EXPECT_EQ(exit_panel(run), quit_or_continue) << each.keys;
    EXPECT_EQ(runs(run), runs_of_a_check) << each.keys;
    EXPECT_EQ(utility_files(machine_), std::vector<std::string>{}) << each.keys;
  }
}

TEST_F(ApplicationCheck, TonesComeBeforeTheWarningsAndTheQuestion) {
  machine_.archive_with_result("FOUND\r\n");
  const ProbeRun run = machine_.run("assess", to_upgrade + "{Enter}q");
  std::vector<std::string> effects;
  for (const std::string& event : run.transcript.events) {
    if (event.starts_with("@ sound") || event.starts_with("@ key")) effects.push_back(event);
  }
  EXPECT_EQ(effects, (std::vector<std::string>{"@ sound 50-500", "@ key {Enter}", "@ key {Enter}",
                                               "@ key {Enter}", "@ sound 50-500", "@ key u",
                                               "@ sound 50-500", "@ key {Enter}", "@ key q"}));
}

TEST_F(ApplicationCheck, ABatchThatLeavesNoResultHalts) {
  struct Case {
    const char* label;
    std::vector<unzip::test_support::TestEntry> archive;
    std::vector<std::string> left_behind;
  };
  const std::vector<Case> cases = {
      {"writes nothing", {{"TBLSCANB.BAT", "@ECHO OFF\r\nREM nothing\r\n"}}, {"TBLSCANB.BAT"}},
      {"no batch", {{"TBLSCANX.TXT", "x"}}, {"TBLSCANX.TXT"}},
  };
  for (const Case& each : cases) {
    UpgradeMachine machine;
    machine.mark_installation();
    machine.write_archive(each.archive);
    // An OK left by an earlier run that a halt ended must not pass for this run's result.
    machine.files().write_file("c/QV/TBLSCAN.DAT", "OK\r\n");
    const ProbeRun run = machine.run("assess", to_upgrade + "{Enter}");
    EXPECT_EQ(run.exit_status, 1) << each.label << run.standard_error;
    EXPECT_EQ(run.outcome, "") << each.label;
    EXPECT_EQ(panels_after_question(run), Panels{halt_panel("Error 2 reading TBLSCAN.DAT")})
        << each.label;
    // The utility stays behind when a halt ends the check.
    EXPECT_EQ(utility_files(machine), each.left_behind) << each.label;
    std::vector<std::string> expected_runs(runs_of_a_check.begin(), runs_of_a_check.end() - 1);
    EXPECT_EQ(runs(run), expected_runs) << each.label;
  }
}

TEST_F(ApplicationCheck, AResultFileThatCannotBeDeletedHalts) {
  machine_.archive_with_result("OK\r\n");
  machine_.files().write_file("c/QV/TBLSCAN.DAT", "OK\r\n");
  fs::permissions(machine_.files().path("c/QV/TBLSCAN.DAT"), fs::perms::owner_read);
  const ProbeRun run = machine_.run("assess", to_upgrade + "{Enter}");
  EXPECT_EQ(run.exit_status, 1) << run.standard_error;
  EXPECT_EQ(panels_after_question(run), Panels{halt_panel("Error 5 deleting TBLSCAN.DAT")});
  EXPECT_EQ(runs(run), std::vector<std::string>{runs_of_a_check.front()});
}

TEST_F(ApplicationCheck, AnInterpreterThatDoesNotStartHalts) {
  machine_.archive_with_result("OK\r\n");
  machine_.set("COMSPEC", "C:\\NONE.COM");
  const ProbeRun unpack = machine_.run("assess", to_upgrade + "{Enter}");
  EXPECT_EQ(unpack.exit_status, 1) << unpack.standard_error;
  EXPECT_EQ(panels_after_question(unpack), Panels{halt_panel("Error 2 Uncompressing TBLSCAN")});
  EXPECT_EQ(utility_files(machine_), std::vector<std::string>{});

  // The batch takes the interpreter away, so the return to the previous drive cannot start.
  machine_.set("COMSPEC", "C:\\COMMAND.COM");
  machine_.write_archive(
      {{"TBLSCANB.BAT", "@ECHO OFF\r\nECHO OK>\\QV\\TBLSCAN.DAT\r\nDEL C:\\COMMAND.COM\r\n"}});
  const ProbeRun back = machine_.run("assess", to_upgrade + "{Enter}");
  EXPECT_EQ(back.exit_status, 1) << back.standard_error;
  EXPECT_EQ(panels_after_question(back), Panels{halt_panel("Error 2 Checking Applications")});
}

TEST_F(ApplicationCheck, TheDriveThatWasCurrentIsCurrentAgain) {
  UpgradeMachine machine;
  machine.mark_installation('D');
  machine.set("DBPATH", "D:\\QV");
  machine.archive_with_result("OK\r\n");
  machine.files().write_file("c/QV/STAY.TXT", "");
  // The installer starts with C current, in a directory of its own.
  ASSERT_EQ(dos::test_support::run_on_machine(machine.files().path("c/COMMAND.COM"), "/cCD \\QV",
                                              machine.files().directory())
                .exit_status,
            0);
  const ProbeRun run = machine.run("assess", to_upgrade, "A D");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.outcome, "script_path=A:\\UPGRADE.CMD quit=0");
  EXPECT_EQ(runs(run), (std::vector<std::string>{
                           "@ run C:\\COMMAND.COM /cA:\\pkunzip -o A:\\tblscan.dvn D:\\QV > nul",
                           "@ run C:\\COMMAND.COM /cD:",
                           "@ run C:\\COMMAND.COM /cD:\\QV\\tblscanb.bat > nul",
                           "@ run C:\\COMMAND.COM /cC:",
                           "@ run C:\\COMMAND.COM /cdel D:\\qv\\tblscan*.* > nul ",
                       }));
  // Back on C, in the directory it had: a relative name finds the file there.
  const dos::test_support::HostProgramRun type = dos::test_support::run_on_machine(
      machine.files().path("c/COMMAND.COM"), "/cIF EXIST STAY.TXT ECHO here",
      machine.files().directory());
  EXPECT_EQ(type.standard_output, "here\r\n");
}

// The utility of the build: unpacked by the kit's archive tool, its batch run by the kit's
// interpreter against a real database, from a directory of its own on the destination drive.
class ApplicationCheckBuiltUtility : public ::testing::Test {
 protected:
  ApplicationCheckBuiltUtility() {
    machine_.mark_installation();
    machine_.use_built_archive();
    fs::create_directories(machine_.files().path("c/INFORMIX"));
    dos::test_support::run_on_machine(machine_.files().path("c/COMMAND.COM"), "/cCD \\INFORMIX",
                                      machine_.files().directory());
  }
  fs::path quorvane() { return machine_.files().path("c/QV/QUORVANE.DBS"); }

  UpgradeMachine machine_;
};

TEST_F(ApplicationCheckBuiltUtility, ADatabaseWithoutSiteTablesPasses) {
  ASSERT_EQ(dbrevise::testing::make_old_database(quorvane()), "");
  const ProbeRun run = machine_.run("assess", to_upgrade);
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.outcome, "script_path=A:\\UPGRADE.CMD quit=0");
  EXPECT_EQ(panels_after_question(run), Panels{});
  EXPECT_EQ(utility_files(machine_), std::vector<std::string>{});
}

TEST_F(ApplicationCheckBuiltUtility, ASiteTableOrAMissingDatabaseAsks) {
  // Without a database: the scan alone would pass it.
  const ProbeRun missing = machine_.run("assess", to_upgrade + "{Enter}q");
  ASSERT_EQ(missing.exit_status, 0) << missing.standard_error;
  EXPECT_EQ(missing.outcome, "script_path=INSTALL.CMD quit=1");
  EXPECT_EQ(panels_after_question(missing), (Panels{applications_notice, quit_or_continue}));

  ASSERT_EQ(dbrevise::testing::make_old_database(quorvane()), "");
  ASSERT_EQ(dbservices::testing::run_script(quorvane(), "create table abC01 ( a integer )"), "");
  const ProbeRun site = machine_.run("assess", to_upgrade + "{Enter}c");
  ASSERT_EQ(site.exit_status, 0) << site.standard_error;
  EXPECT_EQ(site.outcome, "script_path=A:\\UPGRADE.CMD quit=0");
  EXPECT_EQ(panels_after_question(site), (Panels{applications_notice, quit_or_continue}));
  EXPECT_EQ(utility_files(machine_), std::vector<std::string>{});
}

TEST_F(ApplicationCheckBuiltUtility, TheInstallerReadsTheResultThatTheBatchLeaves) {
  const auto check_and_read = [this]() {
    dos::test_support::run_on_machine(machine_.files().path("c/COMMAND.COM"),
                                      "/cA:\\pkunzip -o A:\\tblscan.dvn C:\\QV > nul",
                                      machine_.files().directory());
    dos::test_support::run_on_machine(machine_.files().path("c/COMMAND.COM"),
                                      "/cC:\\QV\\tblscanb.bat > nul", machine_.files().directory(),
                                      {{"DBPATH", "C:\\QV"}, {"COMSPEC", "C:\\COMMAND.COM"}});
    const ProbeRun read = machine_.run("result", "");
    const std::string file = machine_.files().read_file("c/QV/TBLSCAN.DAT");
    return read.outcome + " " + file.substr(0, file.find('\r'));
  };
  EXPECT_EQ(check_and_read(), "found=1 script_path=INSTALL.CMD quit=0 DATABASE QUORVANE NOT FOUND");
  ASSERT_EQ(dbrevise::testing::make_old_database(quorvane()), "");
  EXPECT_EQ(check_and_read(), "found=0 script_path=INSTALL.CMD quit=0 OK");
  ASSERT_EQ(dbservices::testing::run_script(quorvane(), "create table zzI00 ( a integer )"), "");
  EXPECT_EQ(check_and_read(), "found=1 script_path=INSTALL.CMD quit=0 SITE APPLICATIONS FOUND");
}

}  // namespace
}  // namespace install

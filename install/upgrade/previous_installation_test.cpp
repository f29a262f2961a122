// The previous-installation check and the upgrade choice on temporary machines: the probe runs
// headless with a key script, and the transcript shows the upper panel at every key wait.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "install/upgrade/testing/upgrade_test_support.h"

namespace install {
namespace {

using upgrade_testing::panels_at_key_waits;
using upgrade_testing::ProbeRun;
using upgrade_testing::UpgradeMachine;
using upgrade_testing::upper_panel;
using Panel = std::vector<std::string>;
using Panels = std::vector<Panel>;

const std::string pause = "   Press Enter to continue...";

const Panel content_question = {"", " An empty database will not contain any data or applications.",
                                "",
                                " Do you wish to install an E)mpty Database or S)ample Database >"};

const Panels previous_version_screens = {
    {"", "   The INSTALL process has detected a previous version of",
     "   Quorvane installed on this machine.", "", pause},
    {"", "   You have the option of having the INSTALL process UPGRADE",
     "   or REINSTALL Quorvane.  UPGRADING installs the new",
     "   versions of the programs in the appropriate directories,", "", pause},
    {"", "   while REINSTALLING will replace both programs AND DATA!",
     "   If you have EXISTING DATA you wish to retain, DO NOT", "   SELECT REINSTALL!", "", pause},
};

const Panel upgrade_question = {"",
                                "   If you are not sure, you should consult your manual or",
                                "   VAR before continuing.  Most previously installed sites",
                                "   will select UPGRADE, not REINSTALL.",
                                "",
                                "",
                                "   Do you wish to U)grade or R)einstall (Esc-Quit)  ? >"};

const std::string to_question = "{Enter}{Enter}{Enter}";

Panels repeated(const Panel& panel, std::size_t times) {
  return Panels(times, panel);
}

Panels joined(std::initializer_list<Panels> parts) {
  Panels all;
  for (const Panels& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The transcript's records other than key reads.
std::vector<std::string> effects(const ProbeRun& run) {
  std::vector<std::string> kept;
  for (const std::string& event : run.transcript.events) {
    if (!event.starts_with("@ key ")) kept.push_back(event);
  }
  return kept;
}

Panel exit_panel(const ProbeRun& run) {
  if (run.transcript.screens.empty()) return {};
  return upper_panel(run.transcript.screens.back());
}

class PreviousInstallation : public ::testing::Test {
 protected:
  UpgradeMachine machine_;
};

TEST_F(PreviousInstallation, FreshInstallationChoosesTheDatabaseContent) {
  struct Case {
    const char* keys;
    const char* drives;
    const char* script_path;
    const char* echoed;
    std::size_t key_waits;
  };
  // Esc, Enter, other letters and Del (whose second code is S) are ignored without echo.
  for (const Case& each :
       {Case{"e", "A C", "A:\\EMPTYDB.CMD", "E", 1},
        Case{"{Esc}{Enter}{Del}xs", "A C", "A:\\INSTALL.CMD", "S", 5},
        Case{"E", "B C", "B:\\EMPTYDB.CMD", "E", 1}, Case{"S", "B C", "B:\\INSTALL.CMD", "S", 1}}) {
    const ProbeRun run = machine_.run("assess", each.keys, each.drives);
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_EQ(run.outcome, std::string("script_path=") + each.script_path + " quit=0");
    EXPECT_EQ(panels_at_key_waits(run.transcript), repeated(content_question, each.key_waits))
        << each.keys;
    Panel answered = content_question;
    answered.back() += std::string(" ") + each.echoed;
    EXPECT_EQ(exit_panel(run), answered);
    EXPECT_EQ(effects(run), std::vector<std::string>{"@ exit 0"}) << each.keys;
  }
}

TEST_F(PreviousInstallation, BothMarkersAreNeeded) {
  machine_.files().write_file("c/QV/DVN.DAT", "Quorvane\r\n");
  const ProbeRun run = machine_.run("assess", "s");
  EXPECT_EQ(run.outcome, "script_path=A:\\INSTALL.CMD quit=0");
  EXPECT_EQ(panels_at_key_waits(run.transcript), Panels{content_question});
}

TEST_F(PreviousInstallation, ReadOnlyMarkersStillMarkAnEarlierInstallation) {
  machine_.mark_installation();
  for (const char* marker : {"c/QV/DVN.DAT", "c/QV/VERS.DAT"}) {
    std::filesystem::permissions(machine_.files().path(marker), std::filesystem::perms::owner_read);
  }
  const ProbeRun run = machine_.run("assess", to_question + "{Esc}");
  EXPECT_EQ(run.outcome, "script_path=INSTALL.CMD quit=1");
  EXPECT_EQ(panels_at_key_waits(run.transcript),
            joined({previous_version_screens, {upgrade_question}}));
}

TEST_F(PreviousInstallation, EscCancelsWithANoticeOfTwoSeconds) {
  machine_.mark_installation();
  // Ins gives 0 and 52h, an R, which must not count.
  const ProbeRun run = machine_.run("assess", to_question + "x{Ins}{Esc}");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.outcome, "script_path=INSTALL.CMD quit=1");
  EXPECT_EQ(panels_at_key_waits(run.transcript),
            joined({previous_version_screens, repeated(upgrade_question, 3)}));
  EXPECT_EQ(exit_panel(run), (Panel{"", "   Install Cancelled by Operator..."}));
  EXPECT_EQ(effects(run), (std::vector<std::string>{"@ sound 50-500", "@ sound 50-500",
                                                    "@ sound 50-500", "@ delay 2000", "@ exit 0"}));
}

TEST_F(PreviousInstallation, ReinstallIsAFreshInstallationOverTheOldOne) {
  machine_.mark_installation();
  const ProbeRun run = machine_.run("assess", to_question + "r{Del}e");
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(run.outcome, "script_path=A:\\EMPTYDB.CMD quit=0");
  EXPECT_EQ(panels_at_key_waits(run.transcript),
            joined({previous_version_screens, {upgrade_question}, repeated(content_question, 2)}));
  EXPECT_EQ(effects(run),
            (std::vector<std::string>{"@ sound 50-500", "@ sound 50-500", "@ exit 0"}));
}

// The screens that refuse an upgrade for its environment; each waits for Enter.
const Panels environment_help = {
    {"", "   You must have the DBPATH and INFORMIXDIR environment",
     "   variables set to the locations of the Quorvane and",
     "   Informix directories before performing an UPGRADE.", "", pause},
    {"", "   These variables are usually set in your AUTOEXEC.BAT",
     "   file, and should have been set in order to use the",
     "   currently existing copy of Quorvane.", "", pause},
    {"", "   If you have modified the Quorvane section of your",
     "   AUTOEXEC.BAT, or are running on a network, you may",
     "   need to set these variables manually.", "", pause},
    {"", "   You may set these variables from the command line",
     "   before rerunning the install program by issuing the",
     "   appropriate \"SET {variable}={value}\" command.", "", pause},
};
const Panel dbpath_not_set = {"",
                              "   Install has detected that the DBPATH environment",
                              "   variable is not set.  Typing the \"SET DBPATH=C:\\QV\"",
                              "   command will allow the UPGRADE to continue.",
                              "",
                              pause};
const Panel informixdir_not_set = {
    "",
    "   Install has detected that the INFORMIXDIR environment",
    "   variable is not set.  Typing the \"SET INFORMIXDIR=C:\\INFORMIX\"",
    "   command will allow the UPGRADE to continue.",
    "",
    pause};
const Panel issue_the_commands = {"",
                                  "   Please issue these commands before restarting the",
                                  "   install process.  Install will now halt to let you",
                                  "   do the appropriate \"SET {variable}={value}\" commands.",
                                  "",
                                  pause};

struct EnvironmentCase {
  std::optional<std::string> dbpath;
  std::optional<std::string> informixdir;
  char drive;
  Panels refusal;
  std::size_t tones;
};

TEST_F(PreviousInstallation, AnUpgradeNeedsItsDatabaseEnvironment) {
  const std::vector<EnvironmentCase> cases = {
      {std::nullopt, std::nullopt, 'C',
       joined({environment_help, {dbpath_not_set, informixdir_not_set, issue_the_commands}}), 2},
      {"C:\\QV", std::nullopt, 'C',
       joined({environment_help, {informixdir_not_set, issue_the_commands}}), 2},
      {"", "C:\\INFORMIX", 'C', joined({environment_help, {dbpath_not_set, issue_the_commands}}),
       2},
      {"\\qv",
       "C:\\INFORMIX",
       'C',
       {{"", "   Unrecognizable DBPATH encountered : \\QV", "", "", pause}},
       1},
      {"c\\qv",
       "C:\\INFORMIX",
       'C',
       {{"", "   Unrecognizable DBPATH encountered : C\\QV", "", "", pause}},
       1},
      {"c:\\qv",
       "D:\\INFORMIX",
       'D',
       {{"", "   Your DBPATH environment variable does not match the drive",
         "   you are installing to.  Your DBPATH is \"C:\\QV\", while",
         "   your install drive is \"D\".", "", pause},
        {"", "   Please change your DBPATH environment variable to the drive",
         "   you are installing to before rerunning the install process.",
         "   Type the command: SET DBPATH=D:\\QV", "", pause}},
       2},
  };
  for (const EnvironmentCase& each : cases) {
    UpgradeMachine machine;
    machine.mark_installation(each.drive);
    machine.set("DBPATH", each.dbpath);
    machine.set("INFORMIXDIR", each.informixdir);
    std::string keys = to_question + "u";
    for (std::size_t index = 0; index < each.refusal.size(); ++index) keys += "{Enter}";
    const ProbeRun run = machine.run("assess", keys, std::string("A ") + each.drive);
    const std::string label = each.dbpath.value_or("(unset)");
    ASSERT_EQ(run.exit_status, 0) << label << run.standard_error;
    EXPECT_EQ(run.outcome, "script_path=INSTALL.CMD quit=1") << label;
    EXPECT_EQ(panels_at_key_waits(run.transcript),
              joined({previous_version_screens, {upgrade_question}, each.refusal}))
        << label;
    std::vector<std::string> expected_effects(2 + each.tones, "@ sound 50-500");
    expected_effects.push_back("@ exit 0");
    EXPECT_EQ(effects(run), expected_effects) << label;
  }
}

}  // namespace
}  // namespace install

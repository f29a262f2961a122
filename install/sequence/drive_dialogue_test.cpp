#include "install/sequence/drive_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/control/screens.h"
#include "install/sequence/testing/sequence_test_host.h"

namespace install {
namespace {

using test_support::MachineHost;

// The prompts as the panel shows them without trailing blanks.
const std::string source_prompt = "   Enter Source Drive (A or B), Esc to Quit    ->";
// The blank before an answer is missing here too, so a test for an answered prompt appends it with
// the letter, as in " B".
const std::string destination_prompt = "   Enter Destination Drive (C..Z), Esc to Quit ->";

class DriveDialogueTest : public ::testing::Test {
 protected:
  // Runs the dialogue on the title screen with KEYS and the command line TAIL.
  void run_dialogue(std::string keys, std::string tail = {}) {
    Host& host = machine_.start(std::move(keys), std::move(tail));
    // Same order as in install_main: the state is set up, then the banner is drawn, then the
    // questions start.
    init_install_state(state_, host);
    show_banner(state_, host);
    select_drives_and_options(state_, host);
  }

  MachineHost machine_;
  InstallState state_;
};

// The source prompt passes over 1, F1 and c before taking b; the destination passes over a, b, Up,
// 9 and Enter before taking d.
TEST_F(DriveDialogueTest, LowerCaseAnswersCountAndOtherKeysAreIgnored) {
  run_dialogue(
      "1{F1}cb"
      "ab{Up}9{Enter}d"
      "x{Enter}{Del}y",
      "/dx /u");
  EXPECT_FALSE(state_.quit);
  EXPECT_EQ(state_.source_drive, 'B');
  EXPECT_EQ(state_.dest_drive, 'D');
  EXPECT_EQ(state_.last_key, 'Y');
  EXPECT_EQ(state_.debug_mode, 'X');
  EXPECT_TRUE(state_.upgrade);
  EXPECT_EQ(state_.script_path, Text("B:\\UPGRADE.CMD"));
  EXPECT_EQ(state_.path_additions, Text(";D:\\QV\\BIN;D:\\QV\\APPS;D:\\INFORMIX\\BIN"));
  EXPECT_EQ(machine_.upper_panel_lines(),
            (std::vector<std::string>{"", source_prompt + " B", "", destination_prompt + " D", "",
                                      "   Install from B: to D: (Y/N, Esc Quits) -> Y", ""}));
}

TEST_F(DriveDialogueTest, NoAtTheConfirmationAsksForBothDrivesAgain) {
  run_dialogue(
      "acn"
      "BZy");
  EXPECT_EQ(state_.source_drive, 'B');
  EXPECT_EQ(state_.dest_drive, 'Z');
  EXPECT_EQ(state_.script_path, Text("B:\\INSTALL.CMD"));
  EXPECT_EQ(state_.debug_mode, ' ');
  EXPECT_EQ(machine_.upper_panel_lines()[1], source_prompt + " B");
  EXPECT_EQ(machine_.upper_panel_lines()[5], "   Install from B: to Z: (Y/N, Esc Quits) -> Y");
}

TEST_F(DriveDialogueTest, EscAtTheSourcePromptCancelsWithoutAskingForTheDestination) {
  // The key script holds only Esc: a destination prompt would end the test program.
  run_dialogue("{Esc}", "/Q");
  EXPECT_TRUE(state_.quit);
  // No source drive was chosen, so the path has no drive letter yet.
  EXPECT_EQ(state_.script_path, Text("INSTALL.CMD"));
  EXPECT_EQ(machine_.upper_panel_lines(),
            (std::vector<std::string>{"", source_prompt, "", "   Operation Cancelled By Operator",
                                      "", "", ""}));
}

TEST_F(DriveDialogueTest, EscAtTheDestinationPromptCancels) {
  run_dialogue("a{Esc}");
  EXPECT_TRUE(state_.quit);
  // The panel has scrolled by the two empty lines under the message.
  EXPECT_EQ(machine_.upper_panel_lines(),
            (std::vector<std::string>{"", destination_prompt, "",
                                      "   Operation Cancelled By Operator", "", "", ""}));
}

TEST_F(DriveDialogueTest, EscAtTheConfirmationQuitsWithoutAMessage) {
  run_dialogue("ac{Esc}", "/Q");
  EXPECT_TRUE(state_.quit);
  // Both drives are known here, yet the additions stay empty without a Y.
  EXPECT_EQ(state_.path_additions, Text());
  EXPECT_EQ(
      machine_.upper_panel_lines(),
      (std::vector<std::string>{"", destination_prompt + " C", "",
                                "   Install from A: to C: (Y/N, Esc Quits) -> \x1b", "", "", ""}));
}

TEST(DriveDialogue, DrivePathsScriptFollowsTheSourceDriveAndTheUpgradeOption) {
  EXPECT_EQ(preset_script_path('A', false), Text("A:\\INSTALL.CMD"));
  EXPECT_EQ(preset_script_path('B', true), Text("B:\\UPGRADE.CMD"));
}

}  // namespace
}  // namespace install

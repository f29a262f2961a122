#include "install/sequence/closing_prompt.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "install/control/screens.h"
#include "install/sequence/testing/sequence_test_host.h"

namespace install {
namespace {

using test_support::MachineHost;

TEST(ClosingPrompt, RebootCommandTailNamesTheRebootUtilityOfTheDestination) {
  EXPECT_EQ(reboot_command_tail('C'), Text("/cC:\\qv\\bin\\warmboot"));
  EXPECT_EQ(reboot_command_tail('E'), Text("/cE:\\qv\\bin\\warmboot"));
}

class ClosingPromptTest : public ::testing::Test {
 protected:
  ClosingPromptTest() { machine_.machine().write_file("disks/one/.label", "QV DISK 1\n"); }

  void run(std::string keys, ClosingForm form) {
    Host& host = machine_.start(std::move(keys));
    init_install_state(state_, host);
    show_banner(state_, host);
    state_.source_drive = 'A';
    state_.dest_drive = 'C';
    state_.install_incomplete = false;
    closing_prompt(state_, host, form);
  }

  MachineHost machine_;
  InstallState state_;
};

TEST_F(ClosingPromptTest, PlainFormRepeatsItsPromptsWhileTheLabelledDiskIsIn) {
  run("{Space}{Enter}{eject A}{Enter}", ClosingForm::plain);
  EXPECT_FALSE(state_.install_incomplete);
  const std::vector<std::string> lines = machine_.upper_panel_lines();
  // The second prompt follows the first, and the last line end has scrolled the panel.
  EXPECT_EQ(lines, (std::vector<std::string>{"", "   Please Remove the floppy from Drive A:",
                                             "   Press Enter or Esc to continue...", "",
                                             "   Please Remove the floppy from Drive A:",
                                             "   Press Enter or Esc to continue...", ""}));
}

TEST_F(ClosingPromptTest, AFloppyWithoutALabelCountsAsRemoved) {
  std::filesystem::remove(machine_.machine().path("disks/one/.label"));
  run("{Enter}", ClosingForm::plain);  // a second prompt would end the test program
  EXPECT_FALSE(state_.install_incomplete);
}

TEST_F(ClosingPromptTest, EscInTheRebootFormEndsItWithoutRebooting) {
  dos::test_support::ScopedVariable comspec("COMSPEC", "C:\\MISSING.COM");
  run("{Enter}{Esc}", ClosingForm::reboot);
  EXPECT_TRUE(state_.install_incomplete);
  const std::vector<std::string> lines = machine_.upper_panel_lines();
  // The panel is cleared at each pass: only one prompt is left.
  EXPECT_EQ(lines[2], "   Please Remove the floppy from Drive A:");
  EXPECT_EQ(lines[3], "   Press Enter to reboot system, Esc to escape...");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(machine_.host().last_host_error(), 0);  // nothing was run
}

}  // namespace
}  // namespace install

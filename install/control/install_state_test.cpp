#include "install/control/install_state.h"

#include <gtest/gtest.h>

#include "install/host/testing/test_host.h"

namespace install {
namespace {

TEST(InitInstallState, SetsTheStartingValues) {
  TestHost host;
  InstallState state;
  state.quit = true;
  state.install_incomplete = false;
  state.upgrade = true;
  state.reboot_needed = true;
  state.debug_mode = 'X';
  state.product_detail = "left over";
  init_install_state(state, host);
  EXPECT_FALSE(state.quit);
  EXPECT_TRUE(state.install_incomplete);
  EXPECT_FALSE(state.upgrade);
  EXPECT_FALSE(state.reboot_needed);
  EXPECT_EQ(state.debug_mode, ' ');
  EXPECT_EQ(state.product_title, Text("DVN Install System "));
  EXPECT_EQ(state.version_label, Text("V3.1"));
  EXPECT_TRUE(state.product_detail.empty());
  EXPECT_EQ(state.script_path, Text("INSTALL.CMD"));
  EXPECT_EQ(state.video_segment, 0xB800);
}

TEST(InitInstallState, MonochromeModeGivesSegmentB000) {
  TestHost host;
  host.mode = 7;
  InstallState state;
  init_install_state(state, host);
  EXPECT_EQ(state.video_segment, 0xB000);
}

}  // namespace
}  // namespace install

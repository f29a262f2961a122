#include "install/control/install_state.h"

#include <gtest/gtest.h>

#include "install/host/testing/test_host.h"

namespace install {
namespace {

// A run starts incomplete and not stopping, and its exit status tells a batch file only
// whether a script failed: the operator's own stops end with 0. The starting title and version
// are judged where they are shown, on the title bar of the built program.
TEST(InstallState, InitInstallStateARunEndsWithStatusOneOnlyWhenAScriptFailed) {
  struct Case {
    const char* way;
    bool quit;
    bool install_incomplete;
    bool script_failed;
    int exit_status;
  };
  const Case cases[] = {
      {"a Quit line ran", true, false, false, 0},
      {"Esc at a disk prompt or a refused upgrade", true, true, false, 0},
      {"a failed line or no Quit", true, true, true, 1},
  };
  TestHost host;
  for (const Case& test : cases) {
    InstallState state;
    state.quit = test.quit;
    state.install_incomplete = test.install_incomplete;
    state.script_failed = test.script_failed;
    EXPECT_EQ(exit_status_of(state), test.exit_status) << test.way;
    // The next run starts afresh, whatever the last one left.
    init_install_state(state, host);
    EXPECT_FALSE(state.quit) << test.way;
    EXPECT_TRUE(state.install_incomplete) << test.way;
    EXPECT_EQ(exit_status_of(state), 0) << test.way;
  }
}

TEST(InstallState, InitInstallStateMonochromeModeGivesSegmentB000) {
  TestHost host;
  host.mode = 7;
  InstallState state;
  init_install_state(state, host);
  EXPECT_EQ(state.video_segment, 0xB000);
}

}  // namespace
}  // namespace install

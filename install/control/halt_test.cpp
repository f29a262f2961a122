#include "install/control/halt.h"

#include <gtest/gtest.h>

#include <vector>

#include "install/control/screens.h"
#include "install/host/testing/test_host.h"

namespace install {
namespace {

class HaltTest : public ::testing::Test {
 protected:
  HaltTest() {
    host.write("C:\\>A:INSTALL\r\n");
    host.set_cursor(8, 3);
    state.saved_screen = save_screen(host);
    operator_cells = host.cells();
    init_install_state(state, host);
    show_banner(state, host);
  }

  int halt_with(const Text& message) {
    try {
      halt_install(state, host, 1, message);
    } catch (const ProgramEnded& ended) {
      return ended.exit_code;
    }
    ADD_FAILURE() << "halt_install returned";
    return -1;
  }

  TestHost host;
  InstallState state;
  std::vector<std::uint8_t> operator_cells;
};

TEST_F(HaltTest, ShowsTheMessageWaitsForAKeyAndEndsOnTheOperatorsScreen) {
  host.press("x");
  EXPECT_EQ(halt_with("Cannot Read DVN.DAT... INSTALL Halting..."), 1);

  ASSERT_EQ(host.key_wait_screens.size(), 1u);
  const std::vector<std::string>& shown = host.key_wait_screens[0];
  EXPECT_EQ(shown[6].substr(6, 10), std::string(10, ' '));
  EXPECT_EQ(shown[7].substr(6, 10), std::string(10, ' '));
  EXPECT_EQ(shown[8].substr(6, 44), "   Cannot Read DVN.DAT... INSTALL Halting...");
  EXPECT_EQ(shown[9].substr(6, 40), "   INSTALL Halting... Press Any Key...  ");

  EXPECT_EQ(host.cells(), operator_cells);
  EXPECT_EQ(host.cursor_column(), 8);
  EXPECT_EQ(host.cursor_row(), 3);
  EXPECT_EQ(host.window(), (WindowCorners{1, 1, 80, 25}));
  EXPECT_EQ(host.events.back(), "end 1");
  EXPECT_EQ(state.last_key, 'x');
}

TEST_F(HaltTest, ReadsBothCodesOfAnExtendedKey) {
  host.press_extended(0x3B);
  host.press("y");
  EXPECT_EQ(halt_with("Invalid Option /Q"), 1);
  EXPECT_EQ(state.last_key, 0x3B);
  EXPECT_EQ(host.keys_left(), 1u);
}

}  // namespace
}  // namespace install

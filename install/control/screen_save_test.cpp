#include "install/control/screen_save.h"

#include <gtest/gtest.h>

#include <vector>

#include "install/host/testing/test_host.h"

namespace install {
namespace {

// The operator's screen before the installer: some text in a window, cursor inside it.
void draw_operator_screen(TestHost& host) {
  host.set_window({3, 4, 40, 10});
  host.set_text_attribute(0x2E);
  host.write("C:\\>install");
  host.set_cursor(5, 2);
}

TEST(ScreenSave, RestorePutsBackCellsCursorAttributeAndWindow) {
  TestHost host;
  draw_operator_screen(host);
  const ScreenSave save = save_screen(host);
  EXPECT_EQ(save.window_min, 0x0302);  // column 3, row 4
  EXPECT_EQ(save.window_max, 0x0927);  // column 40, row 10
  EXPECT_EQ(save.cursor_column, 5);
  EXPECT_EQ(save.cursor_row, 2);

  const std::vector<std::uint8_t> cells = host.cells();
  host.set_window({1, 1, 80, 25});
  host.set_text_attribute(0x1F);
  host.clear_window();
  host.write("installer screen");

  restore_screen(host, save);
  EXPECT_EQ(host.cells(), cells);
  EXPECT_EQ(host.window(), (WindowCorners{3, 4, 40, 10}));
  EXPECT_EQ(host.cursor_column(), 5);
  EXPECT_EQ(host.cursor_row(), 2);
  EXPECT_EQ(host.text_attribute(), 0x2E);
}

// The host shows cells only at the segment of its video mode, so a save taken from the wrong
// segment would come back blank.
TEST(ScreenSave, UsesSegmentB000InMonochromeModeAndB800Otherwise) {
  for (const int mode : {7, 3}) {
    TestHost host;
    host.mode = mode;
    EXPECT_EQ(screen_segment(host), mode == 7 ? 0xB000 : 0xB800);
    host.write("DOS");
    const ScreenSave save = save_screen(host);
    EXPECT_EQ(save.cells[0], 'D') << "mode " << mode;
    host.clear_window();
    restore_screen(host, save);
    EXPECT_EQ(host.character_at(3, 1), 'S') << "mode " << mode;
  }
}

}  // namespace
}  // namespace install

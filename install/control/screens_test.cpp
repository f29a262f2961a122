#include "install/control/screens.h"

#include <gtest/gtest.h>

#include <string>

#include "install/control/colours.h"
#include "install/host/testing/test_host.h"

namespace install {
namespace {

std::string repeated(char character, int count) {
  return std::string(static_cast<std::size_t>(count), character);
}

// The text of ROW from COLUMN, LENGTH characters long (both from 1).
std::string text_at(const TestHost& host, int column, int row, int length) {
  return host.row_text(row).substr(static_cast<std::size_t>(column - 1),
                                   static_cast<std::size_t>(length));
}

std::uint8_t attribute(int foreground, int background) {
  return static_cast<std::uint8_t>(foreground + 16 * background);
}

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() { init_install_state(state, host); }
  TestHost host;
  InstallState state;
};

TEST_F(ScreensTest, PutTextAtWritesCellsWithoutMovingTheCursor) {
  host.set_cursor(3, 4);
  put_text_at(state, host, 10, 5, "Hello", colour::yellow, colour::blue);
  EXPECT_EQ(text_at(host, 10, 5, 5), "Hello");
  EXPECT_EQ(host.attribute_at(14, 5), 0x1E);
  EXPECT_EQ(host.cursor_column(), 3);
  EXPECT_EQ(host.cursor_row(), 4);
}

TEST_F(ScreensTest, PutTextAtGoesOnInTheNextRowPastColumn80) {
  put_text_at(state, host, 78, 2, "ABCDE", colour::white, colour::black);
  EXPECT_EQ(text_at(host, 78, 2, 3), "ABC");
  EXPECT_EQ(text_at(host, 1, 3, 2), "DE");
}

// Nothing lies beyond the last cell: the rest of the text is dropped, and the screen's own
// cursor and attribute, held next to the cells, stay as they were.
TEST_F(ScreensTest, PutTextAtStopsAtTheLastCellOfTheScreen) {
  host.set_text_attribute(0x07);
  put_text_at(state, host, 79, 25, "XYZ" + repeated('!', 200), colour::white, colour::red);
  EXPECT_EQ(text_at(host, 79, 25, 2), "XY");
  EXPECT_EQ(host.text_attribute(), 0x07);
  EXPECT_EQ(host.cursor_column(), 1);
  put_text_at(state, host, 1, 0, repeated('-', 85), colour::white, colour::red);
  EXPECT_EQ(text_at(host, 1, 1, 5), "-----");
  EXPECT_EQ(host.character_at(6, 1), ' ');
}

TEST_F(ScreensTest, PutTextAtWritesNothingWhereNoDisplayAnswers) {
  state.video_segment = 0xB000;  // the host shows a colour display at B800
  put_text_at(state, host, 1, 1, "lost", colour::white, colour::red);
  EXPECT_EQ(text_at(host, 1, 1, 4), "    ");
}

TEST_F(ScreensTest, TitleScreenDrawsBarPatternTitleAndVersion) {
  load_colours(state, host);
  draw_title_screen(state, host);
  EXPECT_EQ(host.row_text(1), "\xDA" + repeated('\xC4', 78) + "\xBF");
  const std::string title = std::string("DVN Install System ") + maker_notice;
  std::string bar = "\xB3" + repeated(' ', 78) + "\xB3";
  bar.replace(3, title.size(), title);
  bar.replace(63, 4, "V3.1");
  EXPECT_EQ(host.row_text(2), bar);
  EXPECT_EQ(host.row_text(3), "\xC0" + repeated('\xC4', 78) + "\xD9");
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(host.row_text(row), repeated('\xB2', 80));
  EXPECT_EQ(host.attribute_at(1, 1), attribute(colour::white, colour::blue));
  EXPECT_EQ(host.attribute_at(40, 2), attribute(colour::white, colour::blue));
  EXPECT_EQ(host.attribute_at(80, 25), attribute(colour::cyan, colour::blue));
  EXPECT_EQ(host.window(), (WindowCorners{1, 1, 80, 25}));
}

TEST_F(ScreensTest, LongTitleRunsIntoRowThreeAndTheVersionOverwritesIt) {
  load_colours(state, host);
  state.product_title = repeated('T', 85);
  draw_title_screen(state, host);
  const std::string row_two = host.row_text(2);
  EXPECT_EQ(row_two.substr(3, 60), repeated('T', 60));
  EXPECT_EQ(row_two.substr(63, 4), "V3.1");
  EXPECT_EQ(row_two.substr(67), repeated('T', 13));
  // 77 title characters fill columns 4 to 80; the rest and the notice go on in row 3.
  const std::string notice = maker_notice;
  EXPECT_EQ(host.row_text(3).substr(0, 8 + notice.size()), repeated('T', 8) + notice);
}

TEST_F(ScreensTest, ShorterTitleReplacesALongerOneCompletely) {
  load_colours(state, host);
  state.product_title = repeated('L', 50);
  draw_title_screen(state, host);
  state.product_title = "Quorvane ";
  draw_title_screen(state, host);
  const std::string expected_title = std::string("Quorvane ") + maker_notice;
  EXPECT_EQ(text_at(host, 4, 2, static_cast<int>(expected_title.size()) + 1), expected_title + " ");
  EXPECT_EQ(text_at(host, 50, 2, 10), repeated(' ', 10));
}

TEST_F(ScreensTest, BannerShowsAnActiveUpperAndADimmedLowerPanel) {
  host.environment["DBCOLOR"] = "baw";
  show_banner(state, host);
  EXPECT_EQ(text_at(host, 6, 6, 70), "\xC9" + repeated('\xCD', 68) + "\xBB");
  EXPECT_EQ(text_at(host, 6, 10, 70), "\xBA" + repeated(' ', 68) + "\xBA");
  EXPECT_EQ(text_at(host, 6, 14, 70), "\xC8" + repeated('\xCD', 68) + "\xBC");
  EXPECT_EQ(text_at(host, 6, 16, 70), "\xC9" + repeated('\xCD', 68) + "\xBB");
  EXPECT_EQ(text_at(host, 6, 23, 70), "\xC8" + repeated('\xCD', 68) + "\xBC");
  EXPECT_EQ(text_at(host, 5, 15, 72), repeated('\xB2', 72));
  EXPECT_EQ(host.attribute_at(6, 6), attribute(colour::white, colour::black));
  EXPECT_EQ(host.attribute_at(6, 16), attribute(colour::dark_grey, colour::black));
  EXPECT_EQ(host.attribute_at(40, 20), attribute(colour::light_grey, colour::black));
  EXPECT_EQ(host.window(), (WindowCorners{7, 7, 74, 13}));
  EXPECT_EQ(host.cursor_column(), 1);
  EXPECT_EQ(host.cursor_row(), 1);
  EXPECT_EQ(host.text_attribute(), attribute(colour::light_grey, colour::black));
  EXPECT_FALSE(state.clear_lower_panel);
}

TEST_F(ScreensTest, LowerPanelTakesOverAndTheUpperOneKeepsItsText) {
  show_banner(state, host);
  host.write("   question");
  show_lower_panel(state, host);
  EXPECT_EQ(host.window(), (WindowCorners{7, 17, 74, 22}));
  EXPECT_EQ(text_at(host, 7, 7, 11), "   question");
  EXPECT_EQ(host.attribute_at(6, 6), attribute(colour::dark_grey, colour::blue));
  EXPECT_EQ(host.attribute_at(6, 16), attribute(colour::white, colour::blue));
  host.write("   progress");
  EXPECT_EQ(text_at(host, 7, 17, 11), "   progress");
  EXPECT_EQ(host.attribute_at(10, 17), attribute(colour::yellow, colour::blue));
}

// The lower panel is blanked only by the first switch after a title screen; later switches
// leave the script's progress output readable under the dimmed frame.
TEST_F(ScreensTest, LowerPanelIsBlankedOnlyOnceAfterEachBanner) {
  show_banner(state, host);
  show_lower_panel(state, host);
  host.write("   progress");
  show_upper_panel(state, host);
  EXPECT_EQ(text_at(host, 7, 17, 11), "   progress");
  EXPECT_EQ(text_at(host, 7, 7, 11), repeated(' ', 11));
  show_banner(state, host);
  EXPECT_EQ(text_at(host, 7, 17, 11), repeated(' ', 11));
}

TEST_F(ScreensTest, DrawFrameLeavesTheInsideWhenNotClearing) {
  host.write(repeated('x', 80 * 3));
  draw_frame(state, host, 1, 1, 10, 3, colour::blue, colour::white, colour::yellow, Clear::no);
  EXPECT_EQ(text_at(host, 1, 2, 10), "\xBA" + repeated('x', 8) + "\xBA");
  EXPECT_EQ(host.window(), (WindowCorners{2, 2, 9, 2}));
  EXPECT_EQ(host.text_attribute(), attribute(colour::yellow, colour::blue));
  draw_frame(state, host, 1, 1, 10, 3, colour::blue, colour::white, colour::yellow, Clear::yes);
  EXPECT_EQ(text_at(host, 1, 2, 10), "\xBA" + repeated(' ', 8) + "\xBA");
}

}  // namespace
}  // namespace install

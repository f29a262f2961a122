#include "dos/console/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dos {
namespace {

// The characters of one row of WINDOW.
std::string window_row(const Screen& screen, const Window& window, int row) {
  std::string text;
  for (int column = window.left; column <= window.right; ++column)
    text += static_cast<char>(screen.character_at(column, window.top + row));
  return text;
}

struct OutputCase {
  const char* name;
  std::string text;
  std::vector<std::string> rows;  // the window afterwards, row by row
  int cursor_column;              // relative to the window
  int cursor_row;
};

void PrintTo(const OutputCase& output, std::ostream* stream) {
  *stream << output.name;
}

class ScreenOutput : public testing::TestWithParam<OutputCase> {};

// A window of 5 columns and 3 rows away from the screen's edges.
constexpr Window small_window{10, 5, 14, 7};

TEST_P(ScreenOutput, WritesInsideTheWindow) {
  const OutputCase& output = GetParam();
  Screen screen;
  screen.set_window(small_window);
  screen.write(output.text);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(window_row(screen, small_window, row), output.rows[static_cast<std::size_t>(row)])
        << "row " << row;
  EXPECT_EQ(screen.cursor_column(), output.cursor_column);
  EXPECT_EQ(screen.cursor_row(), output.cursor_row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenOutput,
    testing::Values(
        OutputCase{"Text", "ab", {"ab   ", "     ", "     "}, 2, 0},
        OutputCase{"WrapsAtTheRightEdge", "abcdefg", {"abcde", "fg   ", "     "}, 2, 1},
        // The cursor goes to the next line as soon as the last column is written.
        OutputCase{"FullLineMovesOn", "abcde", {"abcde", "     ", "     "}, 0, 1},
        OutputCase{"CarriageReturnLineFeed", "ab\r\ncd", {"ab   ", "cd   ", "     "}, 2, 1},
        OutputCase{"LineFeedKeepsTheColumn", "ab\ncd", {"ab   ", "  cd ", "     "}, 4, 1},
        OutputCase{"CarriageReturnOverwrites", "abc\rX", {"Xbc  ", "     ", "     "}, 1, 0},
        OutputCase{"BackspaceMovesWithoutErasing", "abc\b\bX", {"aXc  ", "     ", "     "}, 2, 0},
        OutputCase{
            "BackspaceStopsAtTheLeftEdge", "\b\bab\b\b\bX", {"Xb   ", "     ", "     "}, 1, 0},
        OutputCase{"BackspaceStaysOnItsLine", "abcdef\b\bX", {"abcde", "X    ", "     "}, 1, 1},
        OutputCase{"BellWritesNothing", "a\ab", {"ab   ", "     ", "     "}, 2, 0},
        OutputCase{"ScrollsAtTheBottom", "11111222223333344", {"22222", "33333", "44   "}, 2, 2},
        OutputCase{
            "LineFeedScrollsAtTheBottom", "a\r\nb\r\nc\r\nd", {"b    ", "c    ", "d    "}, 1, 2},
        OutputCase{"ControlCodesAreGlyphs", "\t\x01", {"\t\x01   ", "     ", "     "}, 2, 0}),
    [](const testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

TEST(Screen, StartsBlankInLightGreyWithTheWholeScreenAsWindow) {
  const Screen screen;
  EXPECT_EQ(screen.window(), Window{});
  EXPECT_EQ(screen.character_at(79, 24), ' ');
  EXPECT_EQ(screen.attribute_at(0, 0), 0x07);
  EXPECT_EQ(screen.cursor_column(), 0);
  EXPECT_EQ(screen.cursor_row(), 0);
}

TEST(Screen, CellsAreCharacterThenAttributeRowByRow) {
  Screen screen;
  screen.set_attribute(0x1E);
  screen.set_window({6, 6, 73, 12});
  screen.write("A");
  // Cell (7,7) counted from 1 lies at ((7 - 1) * 80 + (7 - 1)) * 2.
  EXPECT_EQ(screen.memory()[972], 'A');
  EXPECT_EQ(screen.memory()[973], 0x1E);
}

TEST(Screen, ScrollingLeavesTheRestOfTheScreenAndBlanksInTheTextAttribute) {
  Screen screen;
  for (auto& byte : screen.memory()) byte = '#';
  screen.set_window(small_window);
  screen.set_attribute(0x4F);
  screen.write("aaaaabbbbbcccccd");
  EXPECT_EQ(window_row(screen, small_window, 2), "d    ");
  EXPECT_EQ(screen.attribute_at(14, 7), 0x4F);
  EXPECT_EQ(screen.character_at(9, 6), '#');
  EXPECT_EQ(screen.character_at(15, 6), '#');
  EXPECT_EQ(screen.character_at(12, 4), '#');
  EXPECT_EQ(screen.character_at(12, 8), '#');
}

TEST(Screen, ClearBlanksOnlyTheWindowAndHomesTheCursor) {
  Screen screen;
  for (auto& byte : screen.memory()) byte = '#';
  screen.set_window(small_window);
  screen.set_attribute(0x17);
  screen.write("xyz");
  screen.clear_window();
  EXPECT_EQ(window_row(screen, small_window, 0), "     ");
  EXPECT_EQ(window_row(screen, small_window, 2), "     ");
  EXPECT_EQ(screen.attribute_at(10, 5), 0x17);
  EXPECT_EQ(screen.character_at(9, 5), '#');
  EXPECT_EQ(screen.character_at(10, 8), '#');
  EXPECT_EQ(screen.cursor_column(), 0);
  EXPECT_EQ(screen.cursor_row(), 0);
}

TEST(Screen, CursorIsRelativeToTheWindow) {
  Screen screen;
  screen.set_window(small_window);
  screen.set_cursor(3, 2);
  EXPECT_EQ(screen.absolute_cursor_column(), 13);
  EXPECT_EQ(screen.absolute_cursor_row(), 7);
  screen.set_cursor(5, 0);  // outside: ignored
  EXPECT_EQ(screen.cursor_column(), 3);
  EXPECT_EQ(screen.cursor_row(), 2);
}

TEST(Screen, NewWindowHomesTheCursorAndABadOneIsIgnored) {
  Screen screen;
  screen.set_window(small_window);
  screen.write("ab");
  screen.set_window({20, 10, 19, 12});
  screen.set_window({70, 20, 80, 24});
  EXPECT_EQ(screen.window(), small_window);
  screen.set_window({1, 2, 3, 4});
  EXPECT_EQ(screen.absolute_cursor_column(), 1);
  EXPECT_EQ(screen.absolute_cursor_row(), 2);
}

TEST(Screen, BellIsTakenOnce) {
  Screen screen;
  EXPECT_FALSE(screen.take_bell());
  screen.write("\a");
  EXPECT_TRUE(screen.take_bell());
  EXPECT_FALSE(screen.take_bell());
}

}  // namespace
}  // namespace dos

namespace dos {
namespace {

// What a program writes to the DOS console: the teletype's CR, LF, BS and BEL, TAB to the
// next multiple of 8, every other control byte as a glyph on the screen.
TEST(ScreenConsoleOutput, TabsAndControlBytesAsDosShowsThem) {
  Screen screen;
  write_console_output(screen, "a\tb\x1b[2J\r\n\t\tc\x07");
  EXPECT_EQ(screen.character_at(0, 0), 'a');
  EXPECT_EQ(screen.character_at(8, 0), 'b');
  EXPECT_EQ(screen.character_at(9, 0), 0x1B);
  EXPECT_EQ(screen.character_at(16, 1), 'c');
  EXPECT_TRUE(screen.take_bell());
  // A tab at the end of a row wraps to the next one and stops at its start.
  Screen edge;
  edge.set_cursor(78, 0);
  write_console_output(edge, "\tx");
  EXPECT_EQ(edge.character_at(0, 1), 'x');
}

}  // namespace
}  // namespace dos

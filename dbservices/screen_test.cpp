/*
 * Checks the exact bytes that Screen writes to a string stream, for plain and terminal output, and
 * the status it returns when the stream has failed.
 */
#include "dbservices/screen.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dbservices {
namespace {

TEST(Screen, PlainOutputGetsTheDisplayedLinesOnly) {
  std::ostringstream out;
  Screen screen(out, ScreenKind::plain, 25);
  EXPECT_EQ(screen.clear(), 0);
  EXPECT_EQ(screen.display_line("first"), 0);
  EXPECT_EQ(screen.display_line(" "), 0);
  EXPECT_EQ(screen.end_full_screen(), 0);
  EXPECT_EQ(screen.place_cursor(24, 0), 0);
  EXPECT_EQ(out.str(), "first\n \n");
}

TEST(Screen, TerminalLinesScrollUpFromTheBottomRowAfterFullScreenMode) {
  std::ostringstream out;
  Screen screen(out, ScreenKind::terminal, 40);
  screen.clear();
  screen.display_line("first");
  screen.display_line("second");
  // Only the first line is preceded by a cursor move, since displaying it has already ended
  // full-screen mode.
  EXPECT_EQ(out.str(), "\x1b[H\x1b[2J\x1b[40;1Hfirst\nsecond\n");
}

TEST(Screen, TerminalTextScreenIsItsBottom25Rows) {
  std::ostringstream out;
  Screen screen(out, ScreenKind::terminal, 40);
  screen.place_cursor(24, 0);
  screen.place_cursor(0, 5);
  // The text screen starts at row 40 - 25 = 15. Escape sequences count from 1, so text row 0,
  // column 5 becomes 16;6.
  EXPECT_EQ(out.str(), "\x1b[40;1H\x1b[16;6H");
}

TEST(Screen, EndingFullScreenModeTwiceMovesOnce) {
  std::ostringstream out;
  Screen screen(out, ScreenKind::terminal, 25);
  screen.clear();
  screen.end_full_screen();
  screen.end_full_screen();
  EXPECT_EQ(out.str(), "\x1b[H\x1b[2J\x1b[25;1H");
}

TEST(Screen, AnOutputThatCannotBeWrittenGivesANegativeStatus) {
  std::ostringstream out;
  // A stream already in a failed state drops the text, and the check after the flush reports it.
  out.setstate(std::ios::badbit);
  Screen screen(out, ScreenKind::plain, 25);
  EXPECT_LT(screen.display_line("lost"), 0);
}

}  // namespace
}  // namespace dbservices

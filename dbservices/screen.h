#pragma once

#include <ostream>
#include <string_view>

namespace dbservices {

// Where screen output goes: a terminal that takes cursor control, or a log, pipe or test that
// takes plain lines.
enum class ScreenKind { plain, terminal };

// The line-mode screen of the run time. In full-screen mode the 25-row text screen is the
// bottom 25 rows of the terminal; leaving it puts the cursor at the start of the bottom row,
// from where displayed lines scroll up. Plain output gets the displayed lines and nothing else.
// Every operation returns a status: 0, or -1 when the output cannot be written.
class Screen {
 public:
  Screen(std::ostream& out, ScreenKind kind, int terminal_rows);

  int clear();
  int display_line(std::string_view text);
  int end_full_screen();
  int place_cursor(int row, int column);

 private:
  int flushed();
  void move_to(int terminal_row, int column);  // both from 0

  std::ostream& out_;
  ScreenKind kind_;
  int terminal_rows_;
  bool full_screen_ = false;
};

}  // namespace dbservices

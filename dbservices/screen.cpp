/*
 * Turns screen operations into escape sequences and lines on one stream. Operations end in
 * flushed(), which makes a write failure show up in the returned status. The flag full_screen_
 * ties them together: clear() sets it, and the next end_full_screen() or display_line() moves the
 * cursor down once and resets it.
 */
#include "dbservices/screen.h"

#include <algorithm>
#include <string>

#include "dbservices/statuses.h"

namespace dbservices {

namespace {
constexpr int text_screen_rows = 25;
}

Screen::Screen(std::ostream& out, ScreenKind kind, int terminal_rows)
    : out_(out), kind_(kind), terminal_rows_(std::max(terminal_rows, 1)) {}

int Screen::flushed() {
  out_.flush();
  return out_ ? status::done : status::operation_failed;
}

void Screen::move_to(int terminal_row, int column) {
  out_ << "\x1b[" << terminal_row + 1 << ';' << column + 1 << 'H';
}

int Screen::clear() {
  full_screen_ = true;
  if (kind_ == ScreenKind::plain) return flushed();
  out_ << "\x1b[H\x1b[2J";
  return flushed();
}

int Screen::end_full_screen() {
  if (full_screen_ && kind_ == ScreenKind::terminal) move_to(terminal_rows_ - 1, 0);
  full_screen_ = false;
  return flushed();
}

int Screen::display_line(std::string_view text) {
  if (full_screen_) end_full_screen();
  out_ << text << '\n';
  return flushed();
}

int Screen::place_cursor(int row, int column) {
  if (kind_ == ScreenKind::plain) return flushed();
  // On 40 rows the text screen starts at row 15, so its row 24 is terminal row 39. Below 25 rows
  // it starts at 0 and the clamp keeps lower rows on the bottom one.
  const int first_row = std::max(terminal_rows_ - text_screen_rows, 0);
  move_to(std::clamp(first_row + row, 0, terminal_rows_ - 1), std::clamp(column, 0, 79));
  return flushed();
}

}  // namespace dbservices

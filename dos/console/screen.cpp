#include "dos/console/screen.h"

#include <algorithm>
#include <utility>

namespace dos {

namespace {

constexpr std::uint8_t blank = 0x20;
constexpr std::uint8_t default_attribute = 0x07;
constexpr std::uint8_t bell = 7;
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t tab = 9;
constexpr int tab_width = 8;
constexpr std::uint8_t line_feed = 10;
constexpr std::uint8_t carriage_return = 13;

std::size_t cell_offset(int column, int row) {
  return static_cast<std::size_t>((row * screen_columns + column) * 2);
}

bool valid_window(Window window) {
  return window.left >= 0 && window.top >= 0 && window.left <= window.right &&
         window.top <= window.bottom && window.right < screen_columns &&
         window.bottom < screen_rows;
}

}  // namespace

Screen::Screen() {
  for (std::size_t offset = 0; offset < screen_bytes; offset += 2) {
    memory_[offset] = blank;
    memory_[offset + 1] = default_attribute;
  }
}

std::uint8_t Screen::character_at(int column, int row) const {
  return memory_[cell_offset(column, row)];
}

std::uint8_t Screen::attribute_at(int column, int row) const {
  return memory_[cell_offset(column, row) + 1];
}

void Screen::write(std::string_view text) {
  for (char character : text) write_char(static_cast<std::uint8_t>(character));
}

void Screen::write_char(std::uint8_t character) {
  switch (character) {
    case bell:
      bell_ = true;
      return;
    case backspace:
      if (cursor_column_ > window_.left) --cursor_column_;
      return;
    case carriage_return:
      cursor_column_ = window_.left;
      return;
    case line_feed:
      next_line();
      return;
    default:
      break;
  }
  const std::size_t offset = cell_offset(cursor_column_, cursor_row_);
  memory_[offset] = character;
  memory_[offset + 1] = attribute_;
  if (++cursor_column_ > window_.right) {
    cursor_column_ = window_.left;
    next_line();
  }
}

bool Screen::take_bell() {
  return std::exchange(bell_, false);
}

void Screen::set_window(Window window) {
  if (!valid_window(window)) return;
  window_ = window;
  cursor_column_ = window.left;
  cursor_row_ = window.top;
}

void Screen::clear_window() {
  for (int row = window_.top; row <= window_.bottom; ++row) blank_row(row);
  cursor_column_ = window_.left;
  cursor_row_ = window_.top;
}

void Screen::set_cursor(int column, int row) {
  const int absolute_column = window_.left + column;
  const int absolute_row = window_.top + row;
  if (column < 0 || row < 0 || absolute_column > window_.right || absolute_row > window_.bottom)
    return;
  cursor_column_ = absolute_column;
  cursor_row_ = absolute_row;
}

void Screen::next_line() {
  if (cursor_row_ < window_.bottom) {
    ++cursor_row_;
  } else {
    scroll_window_up();
  }
}

void Screen::scroll_window_up() {
  const auto row_span = static_cast<std::size_t>((window_.right - window_.left + 1) * 2);
  for (int row = window_.top; row < window_.bottom; ++row) {
    auto source = memory_.begin() + static_cast<std::ptrdiff_t>(cell_offset(window_.left, row + 1));
    auto target = memory_.begin() + static_cast<std::ptrdiff_t>(cell_offset(window_.left, row));
    std::copy(source, source + static_cast<std::ptrdiff_t>(row_span), target);
  }
  blank_row(window_.bottom);
}

void Screen::blank_row(int row) {
  for (int column = window_.left; column <= window_.right; ++column) {
    const std::size_t offset = cell_offset(column, row);
    memory_[offset] = blank;
    memory_[offset + 1] = attribute_;
  }
}

void write_console_output(Screen& screen, std::string_view bytes) {
  for (const char byte : bytes) {
    if (static_cast<std::uint8_t>(byte) != tab) {
      screen.write_char(static_cast<std::uint8_t>(byte));
      continue;
    }
    do {
      screen.write_char(blank);
    } while (screen.absolute_cursor_column() % tab_width != 0 &&
             screen.absolute_cursor_column() != screen.window().left);
  }
}

}  // namespace dos

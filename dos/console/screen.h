#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace dos {

inline constexpr int screen_columns = 80;
inline constexpr int screen_rows = 25;
inline constexpr std::size_t screen_bytes = screen_columns * screen_rows * 2;

// A text window in absolute cells, counted from 0, corners included.
struct Window {
  int left = 0;
  int top = 0;
  int right = screen_columns - 1;
  int bottom = screen_rows - 1;
  bool operator==(const Window&) const = default;
};

// The text screen memory (character and attribute per cell, row by row) and the BIOS
// windowed text output that writes into it: cursor, attribute, wrap at the window's right
// edge, scroll inside the window, CR, LF, BS and BEL.
class Screen {
 public:
  Screen();  // blanks in light grey on black, the whole screen as window, cursor at home

  std::span<std::uint8_t, screen_bytes> memory() { return memory_; }
  std::span<const std::uint8_t, screen_bytes> memory() const { return memory_; }
  std::uint8_t character_at(int column, int row) const;  // absolute, from 0
  std::uint8_t attribute_at(int column, int row) const;

  // Teletype output at the cursor in the text attribute. BEL is reported by take_bell().
  void write(std::string_view text);
  void write_char(std::uint8_t character);
  bool take_bell();  // whether a BEL was written since the last call

  // A new window gets the cursor at its top-left; a window that does not fit the screen is
  // ignored and the old one stays.
  void set_window(Window window);
  Window window() const { return window_; }
  void clear_window();  // blanks the window in the text attribute and homes the cursor
  // Cursor relative to the window, from 0; a place outside the window is ignored.
  void set_cursor(int column, int row);
  int cursor_column() const { return cursor_column_ - window_.left; }
  int cursor_row() const { return cursor_row_ - window_.top; }
  int absolute_cursor_column() const { return cursor_column_; }
  int absolute_cursor_row() const { return cursor_row_; }

  void set_attribute(std::uint8_t attribute) { attribute_ = attribute; }
  std::uint8_t attribute() const { return attribute_; }

 private:
  void next_line();  // line feed: down one row, scrolling the window at its bottom
  void scroll_window_up();
  void blank_row(int row);  // inside the window, in the text attribute
  std::array<std::uint8_t, screen_bytes> memory_{};
  Window window_{};
  int cursor_column_ = 0;
  int cursor_row_ = 0;
  std::uint8_t attribute_ = 0x07;
  bool bell_ = false;
};

// What a program writes to the DOS console (its standard output) at the cursor, as DOS's
// teletype shows it: CR, LF, BS and BEL as the BIOS does them, TAB to the next column that is a
// multiple of 8, every other byte (control bytes too) as its CP437 glyph.
void write_console_output(Screen& screen, std::string_view bytes);

}  // namespace dos

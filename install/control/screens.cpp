/*
 * Draws the title bar, the shaded background and two panels by writing character and attribute
 * pairs into the screen memory at the segment held in the state. Frames and bars go through
 * put_text_at; the host's text window serves for blanking and for later output. show_banner loads
 * the colours that the other functions read and sets clear_lower_panel, which its call of
 * show_upper_panel uses up. Each panel switch redraws both frames and leaves the text window
 * inside the active panel.
 */
#include "install/control/screens.h"

#include <string>

#include "install/control/colours.h"

namespace install {

namespace {

// Also the row stride in put_text_at: 80 by 25 cells of two bytes make 4000 bytes.
constexpr int columns = 80;
constexpr int rows = 25;

namespace glyph {
// These code page 437 values lie above 127 and may be negative as char; Text::code_at turns them
// back into unsigned bytes.
constexpr char dark_shade = '\xB2';
constexpr char single_horizontal = '\xC4';
constexpr char single_vertical = '\xB3';
constexpr char single_top_left = '\xDA';
constexpr char single_top_right = '\xBF';
constexpr char single_bottom_left = '\xC0';
constexpr char single_bottom_right = '\xD9';
constexpr char double_horizontal = '\xCD';
constexpr char double_vertical = '\xBA';
constexpr char double_top_left = '\xC9';
constexpr char double_top_right = '\xBB';
constexpr char double_bottom_left = '\xC8';
constexpr char double_bottom_right = '\xBC';
}  // namespace glyph

// The panels' frames and text windows.
constexpr int panel_left = 6;
constexpr int panel_right = 75;
constexpr int upper_top = 6;
constexpr int upper_bottom = 14;
constexpr int lower_top = 16;
constexpr int lower_bottom = 23;
constexpr WindowCorners upper_window{panel_left + 1, upper_top + 1, panel_right - 1,
                                     upper_bottom - 1};
constexpr WindowCorners lower_window{panel_left + 1, lower_top + 1, panel_right - 1,
                                     lower_bottom - 1};

constexpr int title_column = 4;
constexpr int version_column = 64;

// A count of zero or less gives an empty text, so a frame two columns wide gets its corners but no
// horizontal edge.
Text repeated(char character, int count) {
  return count > 0 ? Text(std::string(static_cast<std::size_t>(count), character)) : Text();
}

}  // namespace

void put_text_at(const InstallState& state, Host& host, int column, int row, const Text& text,
                 int foreground, int background) {
  const std::span<std::uint8_t> memory = host.screen_memory(state.video_segment);
  // The background sits above the low four bits: foreground 14 on background 1 gives 14 + 16 =
  // 0x1E.
  const auto attribute = static_cast<std::uint8_t>((foreground + 16 * background) & 0xFF);
  // Signed, because a row above the screen gives a negative cell. Column 10, row 5 gives 4 * 80 +
  // 9 = 329, which is byte offset 658.
  const long first_cell = static_cast<long>(row - 1) * columns + (column - 1);
  for (std::size_t index = 0; index < text.length(); ++index) {
    const long cell = first_cell + static_cast<long>(index);
    // Skipped rather than ended, since later characters of the same text may still reach the
    // screen; cast to an unsigned offset, a negative cell would become a huge one.
    if (cell < 0) continue;
    const auto offset = static_cast<std::size_t>(cell) * 2;
    // Both bytes of the cell have to fit. With an empty span the loop ends at the first cell.
    if (offset + 1 >= memory.size()) break;
    memory[offset] = text.code_at(index);
    memory[offset + 1] = attribute;
  }
}

void draw_frame(const InstallState& state, Host& host, int left, int top, int right, int bottom,
                int background, int frame_colour, int text_colour, Clear clear) {
  const Text horizontal = repeated(glyph::double_horizontal, right - left - 1);
  put_text_at(state, host, left + 1, top, horizontal, frame_colour, background);
  put_text_at(state, host, left + 1, bottom, horizontal, frame_colour, background);
  const Text vertical(glyph::double_vertical);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    put_text_at(state, host, left, row, vertical, frame_colour, background);
    put_text_at(state, host, right, row, vertical, frame_colour, background);
  }
  put_text_at(state, host, left, top, Text(glyph::double_top_left), frame_colour, background);
  put_text_at(state, host, right, top, Text(glyph::double_top_right), frame_colour, background);
  put_text_at(state, host, left, bottom, Text(glyph::double_bottom_left), frame_colour, background);
  put_text_at(state, host, right, bottom, Text(glyph::double_bottom_right), frame_colour,
              background);
  // The colours come before the clearing, because blanked cells take the current attribute.
  host.set_text_colours(text_colour, background);
  host.set_window({left + 1, top + 1, right - 1, bottom - 1});
  if (clear == Clear::yes) host.clear_window();
}

void draw_title_screen(const InstallState& state, Host& host) {
  const int background = state.background_colour;
  const int frame = state.frame_colour;
  host.set_window({1, 1, columns, rows});
  const Text pattern_row = repeated(glyph::dark_shade, columns);
  for (int row = 4; row <= rows; ++row) {
    put_text_at(state, host, 1, row, pattern_row, state.pattern_colour, background);
  }
  const Text bar_line = repeated(glyph::single_horizontal, columns);
  put_text_at(state, host, 1, 1, bar_line, frame, background);
  put_text_at(state, host, 1, 3, bar_line, frame, background);
  // Without these blanks the tail of a longer earlier title would stay in the bar.
  put_text_at(state, host, 2, 2, repeated(' ', columns - 2), frame, background);
  // The lines above span all 80 columns, so the corners must be written after them.
  put_text_at(state, host, 1, 1, Text(glyph::single_top_left), frame, background);
  put_text_at(state, host, columns, 1, Text(glyph::single_top_right), frame, background);
  put_text_at(state, host, 1, 3, Text(glyph::single_bottom_left), frame, background);
  put_text_at(state, host, columns, 3, Text(glyph::single_bottom_right), frame, background);
  put_text_at(state, host, 1, 2, Text(glyph::single_vertical), frame, background);
  put_text_at(state, host, columns, 2, Text(glyph::single_vertical), frame, background);
  put_text_at(state, host, title_column, 2, state.product_title + maker_notice, frame, background);
  // Written after the title, so that a title reaching column 64 cannot hide the version.
  put_text_at(state, host, version_column, 2, state.version_label, frame, background);
}

void show_upper_panel(InstallState& state, Host& host) {
  draw_frame(state, host, panel_left, upper_top, panel_right, upper_bottom, state.background_colour,
             state.frame_colour, state.text_colour, Clear::yes);
  draw_frame(state, host, panel_left, lower_top, panel_right, lower_bottom, state.background_colour,
             colour::dark_grey, state.text_colour,
             state.clear_lower_panel ? Clear::yes : Clear::no);
  // From now on the lower panel may hold output worth keeping, so later calls redraw only its
  // frame.
  state.clear_lower_panel = false;
  // Drawing the dimmed frame last moved the text window into the lower panel; the text colours are
  // the same for both.
  host.set_window(upper_window);
}

void show_lower_panel(InstallState& state, Host& host) {
  draw_frame(state, host, panel_left, lower_top, panel_right, lower_bottom, state.background_colour,
             state.frame_colour, state.text_colour, Clear::yes);
  draw_frame(state, host, panel_left, upper_top, panel_right, upper_bottom, state.background_colour,
             colour::dark_grey, state.text_colour, Clear::no);
  host.set_window(lower_window);
}

// The title screen's pattern also covers the area of the lower panel, so the flag must be set
// before show_upper_panel draws there.
void show_banner(InstallState& state, Host& host) {
  load_colours(state, host);
  draw_title_screen(state, host);
  state.clear_lower_panel = true;
  show_upper_panel(state, host);
}

}  // namespace install

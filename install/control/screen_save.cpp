/*
 * Copies the text screen's memory and the output state into a ScreenSave and puts both back.
 * Saving and restoring each look up the segment anew, so the cells return to where they came from
 * only while the video mode stays the same. Window corners are packed into two words on saving and
 * unpacked on restoring.
 */
#include "install/control/screen_save.h"

#include <algorithm>

namespace install {

namespace {

constexpr int monochrome_mode = 7;
constexpr std::uint16_t monochrome_segment = 0xB000;
constexpr std::uint16_t colour_segment = 0xB800;

// Corners count from 1 but are packed from 0, so column 80, row 25 gives 0x184F.
std::uint16_t corner_word(int column, int row) {
  return static_cast<std::uint16_t>(((row - 1) << 8) | (column - 1));
}

int corner_column(std::uint16_t word) {
  return (word & 0xFF) + 1;
}

int corner_row(std::uint16_t word) {
  return (word >> 8) + 1;
}

}  // namespace

std::uint16_t screen_segment(Host& host) {
  return host.video_mode() == monochrome_mode ? monochrome_segment : colour_segment;
}

ScreenSave save_screen(Host& host) {
  ScreenSave save;
  const std::span<std::uint8_t> memory = host.screen_memory(screen_segment(host));
  // A span shorter than the array leaves the remaining cells at zero.
  std::copy_n(memory.begin(), std::min(memory.size(), save.cells.size()), save.cells.begin());
  save.cursor_column = static_cast<std::uint8_t>(host.cursor_column());
  save.cursor_row = static_cast<std::uint8_t>(host.cursor_row());
  save.text_attribute = host.text_attribute();
  const WindowCorners window = host.window();
  save.window_min = corner_word(window.left, window.top);
  save.window_max = corner_word(window.right, window.bottom);
  return save;
}

void restore_screen(Host& host, const ScreenSave& save) {
  host.set_text_attribute(save.text_attribute);
  host.set_window({corner_column(save.window_min), corner_row(save.window_min),
                   corner_column(save.window_max), corner_row(save.window_max)});
  // The cursor counts from the window's corner, so the window has to be set first.
  host.set_cursor(save.cursor_column, save.cursor_row);
  const std::span<std::uint8_t> memory = host.screen_memory(screen_segment(host));
  std::copy_n(save.cells.begin(), std::min(memory.size(), save.cells.size()), memory.begin());
}

}  // namespace install

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "install/host/host.h"

namespace install {

inline constexpr std::size_t screen_cell_bytes = 4000;

// A saved text screen: the cells of the screen memory and the windowed output's cursor,
// attribute and window, so that the screen can be put back exactly as it was.
struct ScreenSave {
  std::array<std::uint8_t, screen_cell_bytes> cells{};
  std::uint8_t cursor_column = 1;  // from 1, inside the window
  std::uint8_t cursor_row = 1;
  std::uint8_t text_attribute = 0x07;
  std::uint16_t window_min = 0;       // top-left: column - 1 low byte, row - 1 high byte
  std::uint16_t window_max = 0x184F;  // bottom-right, the same way
};

// The segment of the text screen memory in the current video mode: B000 in mode 7, else B800.
std::uint16_t screen_segment(Host& host);

ScreenSave save_screen(Host& host);
void restore_screen(Host& host, const ScreenSave& save);

}  // namespace install

#pragma once

#include <cstdint>

namespace dos {

// How one PC text attribute is shown on a terminal with COLOUR_COUNT colours. Colours are the
// terminal's numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// 8 to 15 their bright forms); -1 when the terminal has no colours.
struct TerminalColours {
  int foreground = -1;
  int background = -1;
  bool bold = false;     // a bright foreground on a terminal of 8 colours
  bool reverse = false;  // dark text on a light cell on a terminal without colours
  bool operator==(const TerminalColours&) const = default;
};

// With 16 colours or more the bright PC colours are the terminal's bright colours; with 8
// they become bold, and bright backgrounds their dark forms (the attribute is read as
// formats::attribute_colours reads it: its top bit is a bright background).
TerminalColours terminal_colours(std::uint8_t attribute, int colour_count);

}  // namespace dos

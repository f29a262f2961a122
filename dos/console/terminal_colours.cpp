#include "dos/console/terminal_colours.h"

#include <array>

#include "formats/text_attribute.h"

namespace dos {

namespace {

// PC colour order (blue, green, cyan, red, ...) to the terminal's (red, green, yellow, blue, ...).
constexpr std::array<int, 8> terminal_order = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int bright = 8;

}  // namespace

TerminalColours terminal_colours(std::uint8_t attribute, int colour_count) {
  const auto [foreground, background] = formats::attribute_colours(attribute);
  TerminalColours shown;
  if (colour_count >= 16) {
    shown.foreground = terminal_order[foreground & 7] + (foreground & bright);
    shown.background = terminal_order[background & 7] + (background & bright);
  } else if (colour_count >= 8) {
    shown.foreground = terminal_order[foreground & 7];
    shown.background = terminal_order[background & 7];
    shown.bold = (foreground & bright) != 0;
  } else {
    shown.bold = (foreground & bright) != 0;
    shown.reverse = (background & 7) != 0 && (foreground & 7) == 0;
  }
  return shown;
}

}  // namespace dos

#pragma once

#include <cstdint>
#include <string>

namespace pages {

// A colour of the picture: red, green and blue from 0 to 255.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The 16 colours of the PC text modes by number (0 black, 1 blue, ... 6 brown, 7 light grey,
// 8 dark grey, ... 14 yellow, 15 white), as a colour display shows them.
Rgb text_colour(int number);

// "#RRGGBB".
std::string css_colour(Rgb colour);

// What a text attribute says: the low nibble is the foreground, bits 4 to 6 the background,
// bit 7 makes the foreground blink.
struct AttributeColours {
  int foreground = 7;
  int background = 0;
  bool blinking = false;
};
AttributeColours attribute_colours(std::uint8_t attribute);

}  // namespace pages

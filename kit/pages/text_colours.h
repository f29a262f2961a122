#pragma once

#include <cstdint>
#include <string>

#include "formats/text_attribute.h"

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

// What a text attribute says, read as the terminal reads it.
using formats::attribute_colours;
using formats::AttributeColours;

}  // namespace pages

#pragma once

#include <cstdint>

namespace formats {

// The colours of a PC text attribute by their PC numbers (0 black, 1 blue, ... 7 light grey,
// 8 dark grey, ... 15 white): the low nibble is the foreground, the high nibble the background.
// Bit 7 is the background's bright half, not blinking: the attribute is foreground + 16 x
// background over all 16 colours, and the terminal and the transcript's page show it so.
struct AttributeColours {
  int foreground = 7;
  int background = 0;
  bool operator==(const AttributeColours&) const = default;
};

constexpr AttributeColours attribute_colours(std::uint8_t attribute) {
  return {attribute & 0x0F, attribute >> 4};
}

}  // namespace formats

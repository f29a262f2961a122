#include "dos/console/terminal_colours.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

TEST(TerminalColours, PcColoursOnTerminalsOf16And8Colours) {
  struct ColourCase {
    std::uint8_t attribute;
    int colour_count;
    TerminalColours shown;
  };
  for (const ColourCase& colour : {
           ColourCase{0x07, 256, {7, 0, false, false}},
           ColourCase{0x1E, 256, {11, 4, false, false}},  // yellow on blue
           ColourCase{0x13, 16, {6, 4, false, false}},    // cyan on blue
           ColourCase{0x48, 16, {8, 1, false, false}},    // dark grey on red
           ColourCase{0xF0, 16, {0, 15, false, false}},   // the top bit: a bright background
           ColourCase{0x1E, 8, {3, 4, true, false}},      // bright as bold
           ColourCase{0x96, 8, {3, 4, false, false}},
           ColourCase{0x70, 0, {-1, -1, false, true}},
           ColourCase{0x0F, 2, {-1, -1, true, false}},
       }) {
    EXPECT_EQ(terminal_colours(colour.attribute, colour.colour_count), colour.shown)
        << std::hex << int(colour.attribute) << " with " << std::dec << colour.colour_count;
  }
}

}  // namespace
}  // namespace dos

#pragma once

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// PC text colours by number.
namespace colour {
inline constexpr int black = 0;
inline constexpr int blue = 1;
inline constexpr int green = 2;
inline constexpr int cyan = 3;
inline constexpr int red = 4;
inline constexpr int light_grey = 7;
inline constexpr int dark_grey = 8;
inline constexpr int yellow = 14;
inline constexpr int white = 15;
}  // namespace colour

// The four colours of the installer's screen.
struct ColourScheme {
  int background = colour::blue;
  int frame = colour::white;
  int pattern = colour::cyan;
  int text = colour::yellow;
  bool operator==(const ColourScheme&) const = default;
};

// The scheme that a DBCOLOR value chooses. Only values of 3 characters or more count, by
// their first letter, and "BA" tells black from blue: BLUE and BLACK both give blue.
ColourScheme colour_scheme_for(const Text& dbcolor);

// Sets the four screen colours of STATE from DBCOLOR.
void load_colours(InstallState& state, Host& host);

}  // namespace install

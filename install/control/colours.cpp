#include "install/control/colours.h"

namespace install {

ColourScheme colour_scheme_for(const Text& dbcolor) {
  const Text value = upper_case(dbcolor);
  const ColourScheme blue_scheme{};
  if (value.length() < 3) return blue_scheme;
  switch (value[0]) {
    case 'B':
      if (value[1] == 'A') {
        return {colour::black, colour::white, colour::dark_grey, colour::light_grey};
      }
      return blue_scheme;
    case 'G':
      return {colour::green, colour::red, colour::light_grey, colour::dark_grey};
    case 'C':
      return {colour::cyan, colour::white, colour::blue, colour::yellow};
    case 'R':
      return {colour::red, colour::black, colour::dark_grey, colour::yellow};
    default:
      return blue_scheme;
  }
}

void load_colours(InstallState& state, Host& host) {
  const ColourScheme scheme = colour_scheme_for(host.get_environment("DBCOLOR"));
  state.background_colour = scheme.background;
  state.frame_colour = scheme.frame;
  state.pattern_colour = scheme.pattern;
  state.text_colour = scheme.text;
}

}  // namespace install

#include "install/control/colours.h"

#include <gtest/gtest.h>

#include "install/host/testing/test_host.h"

namespace install {
namespace {

struct SchemeCase {
  const char* dbcolor;
  ColourScheme scheme;
};

constexpr ColourScheme blue{colour::blue, colour::white, colour::cyan, colour::yellow};
constexpr ColourScheme black{colour::black, colour::white, colour::dark_grey, colour::light_grey};
constexpr ColourScheme green{colour::green, colour::red, colour::light_grey, colour::dark_grey};
constexpr ColourScheme cyan{colour::cyan, colour::white, colour::blue, colour::yellow};
constexpr ColourScheme red{colour::red, colour::black, colour::dark_grey, colour::yellow};

// BLUE and BLACK give the same scheme on purpose: only a second letter A makes it black, and
// values shorter than three characters are not looked at.
TEST(Colours, ColourSchemeChosenByTheFirstLettersOfDbcolor) {
  const SchemeCase cases[] = {
      {"", blue},     {"blue", blue}, {"BLUE", blue},   {"BLACK", blue}, {"bw", blue},
      {"baw", black}, {"BAW", black}, {"green", green}, {"cyan", cyan},  {"red", red},
      {"mono", blue}, {"123", blue},  {"ba", blue},     {"Gr", blue},    {"rouge", red},
  };
  for (const SchemeCase& test : cases) {
    EXPECT_EQ(colour_scheme_for(test.dbcolor), test.scheme) << test.dbcolor;
  }
}

TEST(Colours, LoadColoursReadsDbcolorFromTheEnvironment) {
  TestHost host;
  InstallState state;
  host.environment["DBCOLOR"] = "green";
  load_colours(state, host);
  EXPECT_EQ(state.background_colour, colour::green);
  EXPECT_EQ(state.frame_colour, colour::red);
  EXPECT_EQ(state.pattern_colour, colour::light_grey);
  EXPECT_EQ(state.text_colour, colour::dark_grey);

  host.environment.erase("DBCOLOR");
  load_colours(state, host);
  EXPECT_EQ(state.background_colour, colour::blue);
  EXPECT_EQ(state.text_colour, colour::yellow);
}

}  // namespace
}  // namespace install

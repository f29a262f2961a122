#include "install/sequence/command_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace install {
namespace {

struct OptionsCase {
  std::vector<Text> parameters;
  bool upgrade;
  std::optional<char> debug_mode;
  std::optional<Text> invalid;
};

class CommandOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(CommandOptionsTest, JudgesEachSlashParameterByItsSecondCharacter) {
  const OptionsCase& test = GetParam();
  const CommandOptions options = judge_options(test.parameters);
  EXPECT_EQ(options.upgrade, test.upgrade);
  EXPECT_EQ(options.debug_mode, test.debug_mode);
  EXPECT_EQ(options.invalid, test.invalid);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, CommandOptionsTest,
    ::testing::Values(OptionsCase{{}, false, std::nullopt, std::nullopt},
                      OptionsCase{{"/u"}, true, std::nullopt, std::nullopt},
                      OptionsCase{{"/UPGRADE"}, true, std::nullopt, std::nullopt},
                      OptionsCase{{"/dx"}, false, 'X', std::nullopt},
                      OptionsCase{{"/D"}, false, std::nullopt, std::nullopt},
                      // Only the third character counts: /DEBUG is the letter E.
                      OptionsCase{{"/DEBUG"}, false, 'E', std::nullopt},
                      OptionsCase{{"/DA", "/D2"}, false, '2', std::nullopt},
                      OptionsCase{{"/DA", "/D"}, false, 'A', std::nullopt},
                      OptionsCase{{"X/U", "dx", "-u"}, false, std::nullopt, std::nullopt},
                      OptionsCase{{"/q"}, false, std::nullopt, Text("/q")},
                      OptionsCase{{"/"}, false, std::nullopt, Text("/")},
                      OptionsCase{{"/u", "/Xy", "/Q"}, true, std::nullopt, Text("/Xy")},
                      OptionsCase{{"/dx", "/Q", "/D2"}, false, 'X', Text("/Q")}));

}  // namespace
}  // namespace install

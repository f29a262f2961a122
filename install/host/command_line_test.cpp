#include "install/host/command_line.h"

#include <gtest/gtest.h>

namespace install {
namespace {

struct SplitCase {
  std::string tail;
  std::vector<std::string> parameters;
};

TEST(CommandLine, SplitParametersWordsBetweenBlanksAndControlCharacters) {
  const SplitCase cases[] = {
      {"", {}},
      {"   ", {}},
      {"/U", {"/U"}},
      {"  /u   /dx  ", {"/u", "/dx"}},
      {"/U\t/DA\x01X/U", {"/U", "/DA", "X/U"}},
      {"a\r\nb", {"a", "b"}},
  };
  for (const SplitCase& test : cases) {
    EXPECT_EQ(split_parameters(test.tail), test.parameters) << "tail: " << test.tail;
  }
}

TEST(CommandLine, SplitParametersKeepsCp437BytesAboveAscii) {
  EXPECT_EQ(split_parameters("\x81\xB2 /Q"), (std::vector<std::string>{"\x81\xB2", "/Q"}));
}

}  // namespace
}  // namespace install

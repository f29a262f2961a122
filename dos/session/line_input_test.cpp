#include "dos/session/line_input.h"

#include <gtest/gtest.h>

namespace dos::session {
namespace {

TEST(LineInput, EditsALineAsBufferedInputDoes) {
  LineInput line;
  std::string echo;
  std::optional<std::string> finished;
  for (const int code : {int{'a'}, int{'b'}, 8, int{'c'}, 27, 8, 8, 8, int{'d'}, 13}) {
    LineInput::Step step = line.press(static_cast<std::uint8_t>(code));
    echo += step.echo;
    if (step.line) finished = step.line;
  }
  // Esc is no character of the line; Backspace on an empty line does nothing.
  EXPECT_EQ(finished, "d\r\n");
  EXPECT_EQ(echo, "ab\b \bc\b \b\b \bd\r\n");
}

TEST(LineInput, TypedAheadBytesBecomeTheirKeysAgain) {
  LineInput line;
  line.press('x');
  EXPECT_EQ(line.take_back(), (std::vector<BiosKey>{BiosKey{'x'}}));
  EXPECT_EQ(line.take_back(), std::vector<BiosKey>{});
  EXPECT_EQ(keys_of_input("ab\r\nc\n"),
            (std::vector<BiosKey>{BiosKey{'a'}, BiosKey{'b'}, keys::enter, BiosKey{'c'},
                                  keys::enter}));
}

}  // namespace
}  // namespace dos::session

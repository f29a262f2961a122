#include "kit/command/invocation.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

struct InvocationCase {
  const char* tail;
  bool boot;
  const char* command;  // nullptr: no command
  bool stay;
};

class InvocationTest : public testing::TestWithParam<InvocationCase> {};

TEST_P(InvocationTest, ReadsSwitchesAndKeepsTheCommandLineVerbatim) {
  const InvocationCase& expected = GetParam();
  const Invocation invocation = parse_invocation(expected.tail);
  EXPECT_EQ(invocation.boot, expected.boot);
  ASSERT_EQ(invocation.command.has_value(), expected.command != nullptr);
  if (expected.command) {
    EXPECT_EQ(*invocation.command, expected.command);
  }
  EXPECT_EQ(invocation.stay, expected.stay);
  EXPECT_TRUE(invocation.invalid_switches.empty());
}

INSTANTIATE_TEST_SUITE_P(Tails, InvocationTest,
                         testing::Values(InvocationCase{"", false, nullptr, false},
                                         InvocationCase{"/P", true, nullptr, false},
                                         InvocationCase{"/cC:", false, "C:", false},
                                         InvocationCase{"/c C:", false, " C:", false},
                                         InvocationCase{"/CC:\\qv\\bin\\warmboot", false,
                                                        "C:\\qv\\bin\\warmboot", false},
                                         InvocationCase{"/cdel C:\\qv\\tblscan*.* > nul ", false,
                                                        "del C:\\qv\\tblscan*.* > nul ", false},
                                         InvocationCase{"C:\\ /E:1024 /P /c ver", true, " ver",
                                                        false},
                                         InvocationCase{"/p/c dir", true, " dir", false},
                                         InvocationCase{"/K echo hi", false, " echo hi", true}));

TEST(InvocationTest, ReportsUnknownSwitches) {
  const Invocation invocation = parse_invocation("/X /c ver");
  ASSERT_EQ(invocation.invalid_switches.size(), 1u);
  EXPECT_EQ(invocation.invalid_switches[0], "/X");
  EXPECT_EQ(*invocation.command, " ver");
}

}  // namespace
}  // namespace shell

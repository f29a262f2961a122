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

// Within 160 to 32768 bytes, in steps of 16.
TEST(InvocationTest, ReadsTheEnvironmentSize) {
  const std::pair<const char*, std::size_t> cases[] = {
      {"/c ver", 256},     {"/E:1112 /P", 1120}, {"C:\\ /e:1024 /p", 1024},
      {"/E:160", 160},     {"/E:161", 176},      {"/E:100", 160},
      {"/E:40000", 32768}, {"/E:0", 160},        {"/E:32767 /c x", 32768},
  };
  for (const auto& [tail, bytes] : cases) {
    const Invocation invocation = parse_invocation(tail);
    EXPECT_EQ(invocation.environment_bytes, bytes) << tail;
    EXPECT_TRUE(invocation.invalid_switches.empty()) << tail;
  }
  for (const char* tail : {"/E:", "/E:12x", "/E:9999999"}) {
    const Invocation invocation = parse_invocation(tail);
    EXPECT_EQ(invocation.environment_bytes, default_environment_bytes) << tail;
    EXPECT_EQ(invocation.invalid_switches, std::vector<std::string>{tail}) << tail;
  }
}

TEST(InvocationTest, ReportsUnknownSwitches) {
  const Invocation invocation = parse_invocation("/X /c ver");
  ASSERT_EQ(invocation.invalid_switches.size(), 1u);
  EXPECT_EQ(invocation.invalid_switches[0], "/X");
  EXPECT_EQ(*invocation.command, " ver");
}

}  // namespace
}  // namespace shell

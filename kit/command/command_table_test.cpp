#include "kit/command/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dos/dos_names.h"

namespace shell {
namespace {

// A name listed twice would hide the second command; an entry without a command or a help
// text would fail only when someone types it.
TEST(CommandTableTest, EachNameOnceInUpperCaseWithItsCommandAndHelp) {
  std::set<std::string_view> seen;
  for (const InternalCommandEntry& entry : internal_command_table()) {
    EXPECT_TRUE(seen.insert(entry.name).second) << entry.name;
    EXPECT_EQ(dos::upper_case(entry.name), entry.name);
    EXPECT_NE(entry.run, nullptr) << entry.name;
    EXPECT_FALSE(entry.help.empty()) << entry.name;
    EXPECT_EQ(find_internal_command(entry.name), &entry);
  }
  EXPECT_EQ(find_internal_command("dir"), nullptr);  // callers pass the upper-case name
  EXPECT_EQ(find_internal_command("XCOPY"), nullptr);
}

struct HelpCase {
  const char* command;
  const char* arguments;
  bool help;
};

class CommandTableAsksForHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(CommandTableAsksForHelp, LooksForTheSwitchWhereTheCommandTakesIt) {
  const HelpCase& given = GetParam();
  EXPECT_EQ(asks_for_help(*find_internal_command(given.command), given.arguments), given.help)
      << given.command << given.arguments;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTableAsksForHelp,
    testing::Values(HelpCase{"DIR", " /?", true}, HelpCase{"DIR", " C:\\ /W/?", true},
                    HelpCase{"COPY", " a b", false}, HelpCase{"COPY", "/?", true},
                    HelpCase{"ECHO", " /?", true}, HelpCase{"ECHO", " use /? for help", false},
                    HelpCase{"ECHO", " /? x", false}, HelpCase{"IF", " /?==/? goto help", false},
                    HelpCase{"IF", " %1==/? goto help", false}, HelpCase{"IF", " /? ", true},
                    HelpCase{"SET", " X=/?", false}, HelpCase{"FOR", " /?", true},
                    HelpCase{"CALL", " sub /?", false}, HelpCase{"BREAK", " /?", true}));

}  // namespace
}  // namespace shell

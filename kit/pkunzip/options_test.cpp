#include "kit/pkunzip/options.h"

#include <gtest/gtest.h>

namespace unzip {
namespace {

TEST(OptionsParseArguments, ReadsOptionsThenTheArchiveAndTheRest) {
  auto parsed = parse_arguments("-o -d A:\\tblscan.dvn C:\\QV *.BAT");
  ASSERT_TRUE(std::holds_alternative<Arguments>(parsed));
  const Arguments& arguments = std::get<Arguments>(parsed);
  EXPECT_EQ(arguments.overwrite, Overwrite::yes);
  EXPECT_EQ(arguments.directories, Directories::recreate);
  EXPECT_EQ(arguments.action, Action::extract);
  EXPECT_EQ(arguments.archive, "A:\\tblscan.dvn");
  EXPECT_EQ(arguments.rest, (std::vector<std::string>{"C:\\QV", "*.BAT"}));
}

TEST(OptionsParseArguments, TakesOptionsRunTogetherAndWithSlashes) {
  const Arguments arguments = std::get<Arguments>(parse_arguments("/OD -v x"));
  EXPECT_EQ(arguments.overwrite, Overwrite::yes);
  EXPECT_EQ(arguments.directories, Directories::recreate);
  EXPECT_EQ(arguments.action, Action::view);
  // The installer's tail with empty options has two blanks after the tool's name.
  EXPECT_EQ(std::get<Arguments>(parse_arguments("  A:\\X.ZIP  C:\\QV")).archive, "A:\\X.ZIP");
}

TEST(OptionsParseArguments, RefusesUnknownOptionsAndAMissingArchive) {
  for (const char* tail : {"-q x.zip", "-oq x.zip", "- x.zip", "", "-o"}) {
    EXPECT_TRUE(std::holds_alternative<ArgumentError>(parse_arguments(tail))) << tail;
  }
  EXPECT_EQ(std::get<ArgumentError>(parse_arguments("-oq x")).message, "unknown option -q");
}

struct TargetCase {
  std::vector<std::string> rest;
  const char* target;  // nullptr: none
  std::size_t name_count;
};

class OptionsSelectTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(OptionsSelectTarget, TellsTheTargetFromEntryNames) {
  const Selection selection =
      select_target(GetParam().rest, [](std::string_view path) { return path == "DATA"; });
  ASSERT_EQ(selection.target.has_value(), GetParam().target != nullptr);
  if (GetParam().target != nullptr) {
    EXPECT_EQ(*selection.target, GetParam().target);
  }
  EXPECT_EQ(selection.names.size(), GetParam().name_count);
}

INSTANTIATE_TEST_SUITE_P(Words, OptionsSelectTarget,
                         testing::Values(TargetCase{{}, nullptr, 0},
                                         TargetCase{{"C:\\QV"}, "C:\\QV", 0},
                                         TargetCase{{"C:"}, "C:", 0},
                                         TargetCase{{"QV\\"}, "QV\\", 0},
                                         TargetCase{{"DATA", "*.DBS"}, "DATA", 1},
                                         TargetCase{{"*.DBS", "X.DAT"}, nullptr, 2}));

TEST(OptionsDefaultExtension, AddsZipOnlyWithoutAnExtension) {
  EXPECT_EQ(with_default_extension("A:\\TBLSCAN"), "A:\\TBLSCAN.ZIP");
  EXPECT_EQ(with_default_extension("A:\\TBLSCAN.DVN"), "A:\\TBLSCAN.DVN");
  EXPECT_EQ(with_default_extension("A:\\V1.0\\DATA"), "A:\\V1.0\\DATA.ZIP");
  EXPECT_EQ(with_default_extension("A:X"), "A:X.ZIP");
}

}  // namespace
}  // namespace unzip

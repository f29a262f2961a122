#include "kit/command/batch_text.h"

#include <gtest/gtest.h>

#include <map>

namespace shell {
namespace {

std::optional<std::string> test_environment(std::string_view name) {
  static const std::map<std::string, std::string, std::less<>> values = {
      {"PATH", "C:\\DOS;C:\\QV\\BIN"}, {"QV_D", "C"}};
  auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

struct BatchLinesCase {
  std::string_view bytes;
  std::vector<std::string> lines;
};

class BatchLinesTest : public testing::TestWithParam<BatchLinesCase> {};

TEST_P(BatchLinesTest, EndsLinesAtCrLfCrOrLfAndTheFileAtCtrlZ) {
  EXPECT_EQ(batch_file_lines(GetParam().bytes, 8), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BatchLinesTest,
    testing::Values(BatchLinesCase{"ret 3\r\necho end\r\n", {"ret 3", "echo end"}},
                    // Files written on other systems end their lines with LF alone.
                    BatchLinesCase{"ret 3\necho end\n", {"ret 3", "echo end"}},
                    BatchLinesCase{"a\r\rb", {"a", "", "b"}},
                    BatchLinesCase{"a\n\r\nb\r\n", {"a", "", "b"}},
                    BatchLinesCase{"a\r\n\x1a\r\nnot read\r\n", {"a"}},
                    BatchLinesCase{"last line unended", {"last lin"}}, BatchLinesCase{"", {}}));

struct ExpansionCase {
  const char* line;
  const char* expanded;
};

class ExpansionTest : public testing::TestWithParam<ExpansionCase> {};

TEST_P(ExpansionTest, ReplacesParametersAndVariables) {
  const BatchParameters parameters = make_parameters("CHECK", "one, two;three");
  EXPECT_EQ(expand_batch_line(GetParam().line, parameters, test_environment), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExpansionTest,
    testing::Values(ExpansionCase{"echo %0 %1 %2 %3 [%4]", "echo CHECK one two three []"},
                    ExpansionCase{"set PATH=%path%;C:\\X", "set PATH=C:\\DOS;C:\\QV\\BIN;C:\\X"},
                    ExpansionCase{"%qv_d%:", "C:"}, ExpansionCase{"[%UNSET%]", "[]"},
                    ExpansionCase{"100%% done", "100% done"},
                    // A "%" that opens nothing is dropped.
                    ExpansionCase{"echo 50% off", "echo 50 off"},
                    ExpansionCase{"echo 50%", "echo 50"}));

TEST(BatchParametersTest, ShiftMovesEveryParameterDown) {
  BatchParameters parameters = make_parameters("B", "a b");
  parameters.shift = 1;
  EXPECT_EQ(parameters.parameter(0), "a");
  EXPECT_EQ(parameters.parameter(1), "b");
  EXPECT_EQ(parameters.parameter(2), "");
}

TEST(LabelTest, OnlyTheFirstEightCharactersCount) {
  const std::vector<std::string> lines = {"echo start", ":Labelling_one", "echo one",
                                          "  :END  here", "echo end"};
  EXPECT_EQ(find_label(lines, "labellin"), 2u);
  EXPECT_EQ(find_label(lines, ":LABELLING_TWO"), 2u);
  EXPECT_EQ(find_label(lines, "end"), 4u);
  EXPECT_EQ(find_label(lines, "missing"), std::nullopt);
  EXPECT_TRUE(is_label_line("  :x"));
  EXPECT_FALSE(is_label_line("echo :x"));
}

struct IfCase {
  const char* arguments;
  IfCommand::Test test;
  bool negate;
  int level;
  const char* operand_or_left;
  const char* right;
  const char* command;
};

class ParseIfTest : public testing::TestWithParam<IfCase> {};

TEST_P(ParseIfTest, TakesTheConditionApart) {
  const IfCase& expected = GetParam();
  const std::optional<IfCommand> parsed = parse_if(expected.arguments);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->test, expected.test);
  EXPECT_EQ(parsed->negate, expected.negate);
  EXPECT_EQ(parsed->level, expected.level);
  if (expected.test == IfCommand::Test::exist) {
    EXPECT_EQ(parsed->path, expected.operand_or_left);
  }
  if (expected.test == IfCommand::Test::compare) {
    EXPECT_EQ(parsed->left, expected.operand_or_left);
    EXPECT_EQ(parsed->right, expected.right);
  }
  EXPECT_EQ(parsed->command, expected.command);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, ParseIfTest,
    testing::Values(IfCase{" errorlevel 1 goto found", IfCommand::Test::errorlevel, false, 1, "",
                           "", "goto found"},
                    IfCase{" NOT ERRORLEVEL 2 echo low", IfCommand::Test::errorlevel, true, 2, "",
                           "", "echo low"},
                    IfCase{" exist C:\\QV\\*.DAT del C:\\QV\\*.DAT", IfCommand::Test::exist, false,
                           0, "C:\\QV\\*.DAT", "", "del C:\\QV\\*.DAT"},
                    IfCase{" \"%1\"==\"\" goto none", IfCommand::Test::compare, false, 0, "\"%1\"",
                           "\"\"", "goto none"},
                    IfCase{" not a == b echo differ", IfCommand::Test::compare, true, 0, "a", "b",
                           "echo differ"}));

TEST(ParseIfTest, RefusesMalformedConditions) {
  for (const char* arguments : {"", " errorlevel", " errorlevel x echo", " errorlevel 1",
                                " ==x echo", " a= =b echo", " exist"}) {
    EXPECT_FALSE(parse_if(arguments).has_value()) << arguments;
  }
}

TEST(ErrorlevelTest, HoldsForTheLevelAndAbove) {
  EXPECT_TRUE(errorlevel_holds(1, 1));
  EXPECT_TRUE(errorlevel_holds(5, 1));
  EXPECT_TRUE(errorlevel_holds(0, 0));
  EXPECT_FALSE(errorlevel_holds(0, 1));
}

TEST(ParseForTest, TakesTheVariableTheSetAndTheCommand) {
  const std::optional<ForCommand> parsed = parse_for(" %f IN (a.txt,*.dat; b) DO type %f > nul");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->variable, 'f');
  EXPECT_EQ(parsed->set, (std::vector<std::string>{"a.txt", "*.dat", "b"}));
  EXPECT_EQ(parsed->command, "type %f > nul");
  const std::optional<ForCommand> tight = parse_for(" %a in(1 2)do echo %a");
  ASSERT_TRUE(tight.has_value());
  EXPECT_EQ(tight->set, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(tight->command, "echo %a");
  for (const char* arguments :
       {"", " f in (a) do x", " %f (a) do x", " %f in a do x", " %f in (a do x", " %f in (a) x",
        " %f in (a) do", " %f in (a) dox"}) {
    EXPECT_FALSE(parse_for(arguments).has_value()) << arguments;
  }
}

TEST(ParseForTest, SubstitutesOnlyItsOwnVariable) {
  EXPECT_EQ(substitute_for_variable("copy %f %F.bak %1", 'f', "A.TXT"), "copy A.TXT %F.bak %1");
}

}  // namespace
}  // namespace shell

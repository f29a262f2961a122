#include "kit/command/batch_text.h"

#include <gtest/gtest.h>

#include <algorithm>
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

class BatchTextLines : public testing::TestWithParam<BatchLinesCase> {};

TEST_P(BatchTextLines, EndsLinesAtCrLfCrOrLfAndTheFileAtCtrlZ) {
  EXPECT_EQ(batch_file_lines(GetParam().bytes, 8), GetParam().lines);
}

// Read a few bytes at a time, as the interpreter reads from where a batch stands, the lines are
// the same: a line is given only once its end (or the file's) is in the bytes.
TEST_P(BatchTextLines, ReadInPiecesGivesTheSameLines) {
  const std::string_view file = GetParam().bytes;
  for (std::size_t piece = 1; piece <= 3; ++piece) {
    std::vector<std::string> lines;
    std::size_t position = 0;
    std::size_t available = 0;
    while (true) {
      available = std::min(available + piece, file.size());
      const std::string_view bytes = file.substr(position, available - position);
      const BatchLine line = next_batch_line(bytes, available == file.size(), 8);
      if (line.kind == BatchLine::Kind::more) continue;
      if (line.kind == BatchLine::Kind::end) break;
      lines.push_back(line.text);
      position += line.length;
      available = position;
    }
    EXPECT_EQ(lines, GetParam().lines) << "pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BatchTextLines,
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

class BatchTextExpansion : public testing::TestWithParam<ExpansionCase> {};

TEST_P(BatchTextExpansion, ReplacesParametersAndVariables) {
  const BatchParameters parameters = make_parameters("CHECK", "one, two;three");
  EXPECT_EQ(expand_batch_line(GetParam().line, parameters, test_environment), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BatchTextExpansion,
    testing::Values(ExpansionCase{"echo %0 %1 %2 %3 [%4]", "echo CHECK one two three []"},
                    ExpansionCase{"set PATH=%path%;C:\\X", "set PATH=C:\\DOS;C:\\QV\\BIN;C:\\X"},
                    ExpansionCase{"%qv_d%:", "C:"}, ExpansionCase{"[%UNSET%]", "[]"},
                    ExpansionCase{"100%% done", "100% done"},
                    // A "%" that opens nothing is dropped.
                    ExpansionCase{"echo 50% off", "echo 50 off"},
                    ExpansionCase{"echo 50%", "echo 50"}));

TEST(BatchTextParameters, ShiftMovesEveryParameterDown) {
  BatchParameters parameters = make_parameters("B", "a b");
  parameters.shift = 1;
  EXPECT_EQ(parameters.parameter(0), "a");
  EXPECT_EQ(parameters.parameter(1), "b");
  EXPECT_EQ(parameters.parameter(2), "");
}

// A label is found as the byte where the line after it begins, whatever ends the lines.
TEST(BatchTextLabel, OnlyTheFirstEightCharactersCount) {
  const std::string_view bytes = "echo start\r\n:Labelling_one\necho one\r  :END  here\r\necho end";
  EXPECT_EQ(find_label(bytes, "labellin", 127), 27u);
  EXPECT_EQ(find_label(bytes, ":LABELLING_TWO", 127), 27u);
  EXPECT_EQ(find_label(bytes, "end", 127), 50u);
  EXPECT_EQ(bytes.substr(50), "echo end");
  EXPECT_EQ(find_label(bytes, "missing", 127), std::nullopt);
  EXPECT_EQ(find_label("\x1a:end\r\n", "end", 127), std::nullopt);  // after the end mark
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

class BatchTextParseIf : public testing::TestWithParam<IfCase> {};

TEST_P(BatchTextParseIf, TakesTheConditionApart) {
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
    Conditions, BatchTextParseIf,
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

// The first string ends at a blank, "," or "="; what stands between it and "==" is passed over.
INSTANTIATE_TEST_SUITE_P(
    ComparisonsAsDosReadsThem, BatchTextParseIf,
    testing::Values(
        IfCase{" a \"== a echo 1", IfCommand::Test::compare, false, 0, "a", "a", "echo 1"},
        IfCase{" a garbage== a echo 2", IfCommand::Test::compare, false, 0, "a", "a", "echo 2"},
        IfCase{" \" echo==\" echo 3", IfCommand::Test::compare, false, 0, "\"", "\"", "echo 3"},
        IfCase{" \" a==\" a echo x", IfCommand::Test::compare, false, 0, "\"", "\"", "a echo x"},
        IfCase{" \"==\" echo Hello", IfCommand::Test::compare, false, 0, "\"", "\"", "echo Hello"},
        IfCase{" \"Hello==\"Hello echo 4", IfCommand::Test::compare, false, 0, "\"Hello", "\"Hello",
               "echo 4"},
        IfCase{" a,b==a echo x", IfCommand::Test::compare, false, 0, "a", "a", "echo x"},
        IfCase{" ERRORLEVEL HY echo y", IfCommand::Test::errorlevel, false, 25, "", "", "echo y"}));

TEST(BatchTextParseIf, RefusesMalformedConditions) {
  for (const char* arguments : {"", " errorlevel", " errorlevel 123456 echo", " errorlevel 1",
                                " ==x echo", " a= =b echo", " a b echo", " a== ", " exist"}) {
    EXPECT_FALSE(parse_if(arguments).has_value()) << arguments;
  }
}

// A number stands as it is, beyond 255 too (never reached); other words count each character
// as a digit, in a byte.
TEST(BatchTextErrorlevel, ReadsTheLevelAsDosCountsIt) {
  const std::pair<const char*, int> cases[] = {
      {"0", 0},   {"1", 1},   {"255", 255}, {"300", 300}, {"00002", 2},
      {"HY", 25}, {"HZ", 26}, {"A", 17},    {"1A", 27},   {"!", 241},
  };
  for (const auto& [operand, level] : cases)
    EXPECT_EQ(errorlevel_operand(operand), level) << operand;
  EXPECT_EQ(errorlevel_operand("123456"), std::nullopt);
}

TEST(BatchTextErrorlevel, HoldsForTheLevelAndAbove) {
  EXPECT_TRUE(errorlevel_holds(1, 1));
  EXPECT_TRUE(errorlevel_holds(5, 1));
  EXPECT_TRUE(errorlevel_holds(0, 0));
  EXPECT_FALSE(errorlevel_holds(0, 1));
}

TEST(BatchTextParseFor, TakesTheVariableTheSetAndTheCommand) {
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

TEST(BatchTextParseFor, SubstitutesOnlyItsOwnVariable) {
  EXPECT_EQ(substitute_for_variable("copy %f %F.bak %1", 'f', "A.TXT"), "copy A.TXT %F.bak %1");
}

}  // namespace
}  // namespace shell

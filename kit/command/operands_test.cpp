#include "kit/command/operands.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

using Names = std::vector<std::string>;

struct CopyCase {
  const char* arguments;
  Names sources;
  const char* target;
  bool binary;
  ArgumentProblem problem;
};

class OperandsCopyArguments : public testing::TestWithParam<CopyCase> {};

TEST_P(OperandsCopyArguments, PlusJoinsSourcesAndBlanksPartSourceAndTarget) {
  const CopyCase& expected = GetParam();
  const CopyArguments read = read_copy_arguments(expected.arguments);
  EXPECT_EQ(read.problem, expected.problem) << expected.arguments;
  EXPECT_EQ(read.sources, expected.sources) << expected.arguments;
  EXPECT_EQ(read.target, expected.target) << expected.arguments;
  EXPECT_EQ(read.binary, expected.binary) << expected.arguments;
}

constexpr ArgumentProblem none = ArgumentProblem::none;

INSTANTIATE_TEST_SUITE_P(
    Arguments, OperandsCopyArguments,
    testing::Values(CopyCase{" a.txt", {"a.txt"}, "", false, none},
                    CopyCase{" a.txt b.txt", {"a.txt"}, "b.txt", false, none},
                    CopyCase{" a+b c", {"a", "b"}, "c", false, none},
                    CopyCase{" a + b c", {"a", "b"}, "c", false, none},
                    CopyCase{
                        " a +b+ c", {"a", "b", "c"}, "", false, none},  // a "+" at the end joins on
                    CopyCase{" a+b", {"a", "b"}, "", false, none},
                    CopyCase{" /b a.txt+b.txt two.txt", {"a.txt", "b.txt"}, "two.txt", true, none},
                    CopyCase{" a.txt/B b.txt /v", {"a.txt"}, "b.txt", true, none},
                    CopyCase{",a.txt;b.txt", {"a.txt"}, "b.txt", false, none},
                    CopyCase{"", {}, "", false, ArgumentProblem::required_parameter},
                    CopyCase{" /y", {}, "", false, ArgumentProblem::required_parameter},
                    CopyCase{" a b c", {}, "", false, ArgumentProblem::too_many_parameters},
                    CopyCase{" a+b c+d", {}, "", false, ArgumentProblem::too_many_parameters},
                    CopyCase{" a b /x", {}, "", false, ArgumentProblem::invalid_switch}));

TEST(OperandsCopyArguments, NamesTheSwitchItDoesNotKnow) {
  EXPECT_EQ(read_copy_arguments(" a b /z /q").invalid_switch, "/Z");
}

struct MoveCase {
  const char* arguments;
  Names sources;
  const char* target;
  ArgumentProblem problem;
};

class OperandsMoveArguments : public testing::TestWithParam<MoveCase> {};

TEST_P(OperandsMoveArguments, ACommaListIsOneParameter) {
  const MoveCase& expected = GetParam();
  const MoveArguments read = read_move_arguments(expected.arguments);
  EXPECT_EQ(read.problem, expected.problem) << expected.arguments;
  EXPECT_EQ(read.sources, expected.sources) << expected.arguments;
  EXPECT_EQ(read.target, expected.target) << expected.arguments;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, OperandsMoveArguments,
    testing::Values(MoveCase{" a.txt d", {"a.txt"}, "d", none},
                    MoveCase{" a.txt,b.txt d", {"a.txt", "b.txt"}, "d", none},
                    MoveCase{" a.txt , b.txt,c.txt d", {"a.txt", "b.txt", "c.txt"}, "d", none},
                    MoveCase{" /y *.txt d:\\", {"*.txt"}, "d:\\", none},
                    MoveCase{" a.txt", {}, "", ArgumentProblem::required_parameter},
                    MoveCase{"", {}, "", ArgumentProblem::required_parameter},
                    MoveCase{" x.txt y.txt z.txt", {}, "", ArgumentProblem::too_many_parameters},
                    MoveCase{" a b,c", {}, "", ArgumentProblem::too_many_parameters},
                    MoveCase{" a b /q", {}, "", ArgumentProblem::invalid_switch}));

TEST(OperandsMoveArguments, TheLastOfYAndMinusYCounts) {
  EXPECT_TRUE(read_move_arguments(" /y a b").replace_without_asking);
  EXPECT_FALSE(read_move_arguments(" /y a b /-y").replace_without_asking);
  EXPECT_FALSE(read_move_arguments(" a b").replace_without_asking);
}

}  // namespace
}  // namespace shell

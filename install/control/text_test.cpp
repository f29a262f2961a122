#include "install/control/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace install {
namespace {

TEST(Text, CutsAt255Characters) {
  const std::string long_text(300, 'x');
  EXPECT_EQ(Text(long_text).length(), 255u);
  Text joined(std::string(250, 'a'));
  joined += "bcdefgh";
  EXPECT_EQ(joined.length(), 255u);
  EXPECT_EQ(joined.view().substr(248), "aabcdef");
  EXPECT_EQ((Text(std::string(255, 'a')) + "b").length(), 255u);
}

TEST(Text, KeepsBytesAboveAsciiAsTheyAre) {
  const Text text("\xB2\xC9\x81");
  EXPECT_EQ(text.code_at(0), 178);
  EXPECT_EQ(text.code_at(2), 0x81);
}

struct SplitCase {
  const char* text;
  const char* before;
};

TEST(TextBefore, EndsAtTheFirstPattern) {
  const SplitCase cases[] = {
      {"FILES=20", "FILES"}, {"=20", ""}, {"FILES=", "FILES"},
      {"FILES", ""},         {"", ""},    {"A=B=C", "A"},
  };
  for (const SplitCase& test : cases) {
    EXPECT_EQ(text_before('=', test.text), Text(test.before)) << test.text;
  }
}

struct ChangeCase {
  const char* text;
  const char* expected;
};

TEST(Text, TrimBlanksRemovesOnlyLeadingAndTrailingBlanks) {
  const ChangeCase cases[] = {
      {"   X  ", "X"}, {" ", ""}, {"", ""}, {" A B ", "A B"}, {"\tA\t", "\tA\t"}};
  for (const ChangeCase& test : cases) EXPECT_EQ(trim_blanks(test.text), Text(test.expected));
}

TEST(Text, SqueezeBlanksLeavesOneBlankOfEachRun) {
  const ChangeCase cases[] = {
      {"A    B", "A B"}, {"   A  ", " A "}, {"A B", "A B"}, {"", ""}, {"A\t\tB", "A\t\tB"}};
  for (const ChangeCase& test : cases) EXPECT_EQ(squeeze_blanks(test.text), Text(test.expected));
}

TEST(Text, UpperCaseChangesOnlyAsciiLetters) {
  const ChangeCase cases[] = {{"c:\\qv\\bin", "C:\\QV\\BIN"}, {"\x81\x87z{", "\x81\x87Z{"}};
  for (const ChangeCase& test : cases) EXPECT_EQ(upper_case(test.text), Text(test.expected));
}

struct ReplaceCase {
  const char* pattern;
  const char* replacement;
  const char* text;
  const char* expected;
};

TEST(Text, ReplaceAllReplacesEveryOccurrence) {
  const ReplaceCase cases[] = {
      {"%S%", "A:\\", "COPY %S%X %S%Y", "COPY A:\\X A:\\Y"},
      {"%S%", "A:\\", "no place-holder", "no place-holder"},
      {"", "A:\\", "COPY %S%X", "COPY %S%X"},
      {"%S%", "", "COPY %S%X", "COPY %S%X"},
      {"%S%", "A:\\", "", ""},
  };
  for (const ReplaceCase& test : cases) {
    EXPECT_EQ(replace_all(test.pattern, test.replacement, test.text), Text(test.expected))
        << test.text;
  }
}

// The search starts again from the front after each replacement, so an occurrence that the
// replacement completes with the text before it is replaced as well.
TEST(Text, ReplaceAllReplacesOccurrencesThatAReplacementForms) {
  EXPECT_EQ(replace_all("ab", "b", "aab"), Text("b"));
}

TEST(Text, ReplaceAllEndsWhenTheReplacementHoldsThePattern) {
  EXPECT_EQ(replace_all("a", "aa", "xax"), Text("xaax"));
  EXPECT_EQ(replace_all("%D%", "%D%", "%D%\\QV"), Text("%D%\\QV"));
}

TEST(Text, ReplaceAllCutsAGrowingResultAt255) {
  const Text result = replace_all("%", "12345", Text(std::string(100, '%')));
  EXPECT_EQ(result.length(), 255u);
  EXPECT_EQ(result.view().substr(0, 10), "1234512345");
}

TEST(Text, IntToTextShortestDecimal) {
  EXPECT_EQ(int_to_text(-5), Text("-5"));
  EXPECT_EQ(int_to_text(0), Text("0"));
  EXPECT_EQ(int_to_text(32767), Text("32767"));
  EXPECT_EQ(int_to_text(-32768), Text("-32768"));
}

TEST(Text, LongToTextShortestDecimalOf32Bits) {
  EXPECT_EQ(long_to_text(1703936), Text("1703936"));
  EXPECT_EQ(long_to_text(-1), Text("-1"));
  EXPECT_EQ(long_to_text(0), Text("0"));
  EXPECT_EQ(long_to_text(2147483647), Text("2147483647"));
  EXPECT_EQ(long_to_text(-2147483647 - 1), Text("-2147483648"));
}

struct NumberCase {
  const char* text;
  std::optional<std::int16_t> expected;
};

TEST(TextToInt, TakesASignAndDigitsOnlyWithinSixteenBits) {
  const NumberCase cases[] = {
      {"45", 45},
      {"0", 0},
      {"-1", -1},
      {"+7", 7},
      {"007", 7},
      {"32767", 32767},
      {"-32768", -32768},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {" 45", std::nullopt},
      {"45 ", std::nullopt},
      {"50,0", std::nullopt},
      {"4a", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
  };
  for (const NumberCase& test : cases) {
    EXPECT_EQ(text_to_int(test.text), test.expected) << '"' << test.text << '"';
  }
}

}  // namespace
}  // namespace install

#include "dos/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/files.h"
#include "dos/testing/test_machine.h"

namespace dos {
namespace {

using test_support::TemporaryMachine;

std::vector<std::string> lines_of(std::string_view contents, std::size_t max_length = 255) {
  TemporaryMachine temporary;
  temporary.write_file("c/TEXT.TXT", contents);
  const Machine machine = temporary.machine();
  Result<File> file = open_file(machine, "C:\\TEXT.TXT", Access::read);
  EXPECT_TRUE(file);
  if (!file) return {};
  TextLineReader reader(*file, max_length);
  std::vector<std::string> lines;
  for (;;) {
    Result<std::optional<std::string>> line = reader.next_line();
    EXPECT_TRUE(line);
    if (!line || !*line) return lines;
    lines.push_back(**line);
  }
}

struct LinesCase {
  std::string contents;
  std::vector<std::string> lines;
};

class TextLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TextLines, SplitAsDosReadsThem) {
  EXPECT_EQ(lines_of(GetParam().contents), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextLines,
    ::testing::Values(LinesCase{"", {}}, LinesCase{"ONE\r\nTWO\r\n", {"ONE", "TWO"}},
                      LinesCase{"ONE\rTWO", {"ONE", "TWO"}}, LinesCase{"\r\n", {""}},
                      LinesCase{"ONE\r\r\nTWO", {"ONE", "", "TWO"}},
                      // A line feed without a carriage return before it is an ordinary character.
                      LinesCase{"ONE\nTWO\r\n", {"ONE\nTWO"}},
                      LinesCase{"ONE\r\n\nTWO", {"ONE", "\nTWO"}},
                      LinesCase{"ONE\x1aTWO\r\n", {"ONE"}},
                      LinesCase{"ONE\r\n\x1a\r\nTWO\r\n", {"ONE"}}, LinesCase{"ONE\r\x1a", {"ONE"}},
                      LinesCase{"\x1a", {}},
                      LinesCase{std::string(300, 'x') + "\r\nTWO", {std::string(255, 'x'), "TWO"}},
                      LinesCase{std::string(255, 'x') + "\r\n", {std::string(255, 'x')}},
                      LinesCase{std::string(300, 'x') + "\x1a" + "TWO", {std::string(255, 'x')}},
                      LinesCase{std::string("A\0B\r\n", 5), {std::string("A\0B", 3)}}));

TEST(TextLinesLineReader, KeepsTheLineEndAcrossItsReads) {
  // The reader fills its buffer 4096 bytes at a time: a CR at the end of one fill and its LF
  // (or the next line) at the start of the next still make one line end.
  const std::string first(4095, 'a');
  EXPECT_EQ(lines_of(first + "\r\nTWO", 5000), (std::vector<std::string>{first, "TWO"}));
  EXPECT_EQ(lines_of(first + "\rTWO", 5000), (std::vector<std::string>{first, "TWO"}));
}

TEST(TextLinesLineReader, KeepsTheFirstCharactersOfTheCallersLength) {
  EXPECT_EQ(lines_of("ABCDE\r\nF", 3), (std::vector<std::string>{"ABC", "F"}));
}

TEST(TextLinesLineReader, AReadFaultIsError100) {
  File closed;
  TextLineReader reader(closed);
  EXPECT_EQ(reader.next_line().error(), 100);
}

}  // namespace
}  // namespace dos

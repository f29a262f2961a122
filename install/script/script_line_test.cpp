#include "install/script/script_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace install {

void PrintTo(const ScriptLine& line, std::ostream* out) {
  *out << "O:" << line.operation.bytes() << " S:" << line.source.bytes()
       << " D:" << line.destination.bytes() << " P:" << line.parameters.bytes();
}

namespace {

struct LineCase {
  std::string file_line;
  std::string normalised;  // as the loader echoes it
  std::optional<ScriptLine> fields;
};

std::optional<ScriptLine> fields(const char* operation, const char* source = "",
                                 const char* destination = "", const char* parameters = "") {
  return ScriptLine{operation, source, destination, parameters};
}

const std::string line_of_255 = "E " + std::string(249, 'P') + " ONE";  // 255 characters

// The source drive is A, the destination C.
const LineCase line_cases[] = {
    {"copy  %s%a.exe %d%qv\\a.exe ;main", "COPY A:\\A.EXE C:\\QV\\A.EXE ",
     fields("COPY", "A:\\A.EXE", "C:\\QV\\A.EXE")},
    {"q", "Q ", fields("Q")},
    {"h c:\\qv", "H C:\\QV ", fields("H", "C:\\QV")},
    {"e %d%qv\\bin\\prog one two three", "E C:\\QV\\BIN\\PROG ONE TWO THREE ",
     fields("E", "C:\\QV\\BIN\\PROG", "ONE", "TWO THREE")},
    {"u %S%files.dvn %D%qv -o", "U A:\\FILES.DVN C:\\QV -O ",
     fields("U", "A:\\FILES.DVN", "C:\\QV", "-O")},
    // Runs of blanks count as one, at the ends as none; the parameters keep single blanks.
    {"   l    disk2     %s%next.cmd   x    y   ", "L DISK2 A:\\NEXT.CMD X Y ",
     fields("L", "DISK2", "A:\\NEXT.CMD", "X Y")},
    // Placeholders anywhere in a word, in either case, every one of them.
    {"c %S%x%s%y %d%%D%", "C A:\\XA:\\Y C:\\C:\\ ", fields("C", "A:\\XA:\\Y", "C:\\C:\\")},
    // The comment is cut before the placeholders are replaced.
    {"c %s%a ;%d%", "C A:\\A ", fields("C", "A:\\A")},
    // Only a to z change case; a tab and a bare line feed are characters of their word.
    {"m c:\\\x84t\tab\nx", "M C:\\\x84T\tAB\nX ", fields("M", "C:\\\x84T\tAB\nX")},
    // Lines that hold no word make no script line; the loader still echoes them.
    {"", " ", std::nullopt},
    {"      ", " ", std::nullopt},
    {";only a remark", " ", std::nullopt},
    {"   ; indented remark", " ", std::nullopt},
    // No room for the appended blank: the end of the text ends the last word.
    {line_of_255, line_of_255, fields("E", std::string(249, 'P').c_str(), "ONE")},
    {std::string(255, 'c'), std::string(255, 'C'), fields(std::string(255, 'C').c_str())},
};

class ScriptLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLineCases, NormaliseThenSplit) {
  const LineCase& test = GetParam();
  const Text normalised = normalise_script_line(test.file_line, 'A', 'C');
  EXPECT_EQ(normalised.bytes(), test.normalised);
  EXPECT_EQ(split_script_line(normalised), test.fields);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptLineCases, ::testing::ValuesIn(line_cases));

TEST(ScriptLine, DriveLettersComeInAsGiven) {
  EXPECT_EQ(normalise_script_line("c %s%x %d%y", 'B', 'Q').bytes(), "C B:\\X Q:\\Y ");
}

}  // namespace
}  // namespace install

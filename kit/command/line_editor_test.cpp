#include "kit/command/line_editor.h"

#include <gtest/gtest.h>

#include <vector>

namespace shell {
namespace {

EditKey character(char code) {
  return EditKey{static_cast<std::uint8_t>(code), 0};
}
EditKey extended(std::uint8_t scan_code) {
  return EditKey{0, scan_code};
}
const EditKey enter{13, 0};
const EditKey backspace{8, 0};
const EditKey escape{27, 0};

struct EditCase {
  const char* name;
  const char* template_line;
  std::vector<EditKey> keys;
  const char* line;
  const char* echo;
};

class LineEditorTest : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditorTest, EditsAsTheDosLineInputDoes) {
  const EditCase& edit = GetParam();
  LineEditor editor(edit.template_line, 4);
  std::string echo;
  for (const EditKey& key : edit.keys) echo += editor.press(key);
  EXPECT_TRUE(editor.finished());
  EXPECT_EQ(editor.line(), edit.line);
  EXPECT_EQ(echo, edit.echo);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorTest,
    testing::Values(EditCase{"Typing",
                             "",
                             {character('d'), character('i'), character('r'), enter},
                             "dir",
                             "dir\r\n"},
                    EditCase{"Backspace",
                             "",
                             {character('d'), character('x'), backspace, character('i'), enter},
                             "di",
                             "dx\b \bi\r\n"},
                    EditCase{"BackspaceOnEmptyLine", "", {backspace, enter}, "", "\r\n"},
                    EditCase{"EscStartsAgainBelow",
                             "",
                             {character('x'), escape, character('y'), enter},
                             "y",
                             "x\\\r\n    y\r\n"},
                    EditCase{"F3CopiesTheRestOfTheTemplate",
                             "dir /w",
                             {extended(scan::f3), enter},
                             "dir /w",
                             "dir /w\r\n"},
                    EditCase{
                        "TypedCharactersUseUpTheTemplate",
                        "dir /w",
                        {character('D'), character('E'), character('L'), extended(scan::f3), enter},
                        "DEL /w",
                        "DEL /w\r\n"},
                    EditCase{"F1CopiesOneCharacter",
                             "abc",
                             {extended(scan::f1), extended(scan::right), enter},
                             "ab",
                             "ab\r\n"},
                    EditCase{"DelSkipsATemplateCharacter",
                             "abc",
                             {extended(scan::del), extended(scan::f3), enter},
                             "bc",
                             "bc\r\n"},
                    EditCase{"InsKeepsTheTemplatePlace",
                             "dir",
                             {extended(scan::insert), character('x'), extended(scan::f3), enter},
                             "xdir",
                             "xdir\r\n"}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST(LineEditorTest, ALineHoldsAtMost127Characters) {
  LineEditor editor("", 0);
  std::string echo;
  for (int count = 0; count < 130; ++count) echo = editor.press(character('a'));
  EXPECT_EQ(echo, "\a");
  EXPECT_EQ(editor.line().size(), LineEditor::max_length);
}

}  // namespace
}  // namespace shell

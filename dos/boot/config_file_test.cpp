#include "dos/boot/config_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/boot/config_lines.h"

namespace dos::boot {
namespace {

struct LinesCase {
  std::string bytes;
  std::vector<std::string> lines;
};

class ConfigFileLines : public testing::TestWithParam<LinesCase> {};

TEST_P(ConfigFileLines, EndAtCrLfCrOrLfAndStopAtCtrlZ) {
  std::vector<std::string> texts;
  for (const ConfigLine& line : split_config_lines(GetParam().bytes)) {
    EXPECT_EQ(line.number, static_cast<int>(texts.size()) + 1);
    texts.push_back(line.text);
  }
  EXPECT_EQ(texts, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ConfigFileLines,
    testing::Values(LinesCase{"", {}}, LinesCase{"A\r\nB\r\n", {"A", "B"}},
                    LinesCase{"A\rB\nC", {"A", "B", "C"}},
                    // CR LF is one end; LF CR is two, so the empty line between them counts.
                    LinesCase{"A\n\rB", {"A", "", "B"}}, LinesCase{"\r\n\r\nX", {"", "", "X"}},
                    LinesCase{"A\tB\r\n\x1a"
                              "C\r\n",
                              {"A B"}},
                    LinesCase{"FILES=20\x1a", {"FILES=20"}}));

struct StatementCase {
  std::string line;
  Command command;
  std::string keyword;
  std::string value;
};

class ConfigFileStatement : public testing::TestWithParam<StatementCase> {};

TEST_P(ConfigFileStatement, KeywordAndValue) {
  const ConfigFile file = read_config_file(GetParam().line);
  ASSERT_EQ(file.statements.size(), 1U);
  const Statement& statement = file.statements.front();
  EXPECT_EQ(statement.command, GetParam().command);
  EXPECT_EQ(statement.keyword, GetParam().keyword);
  EXPECT_EQ(statement.value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigFileStatement,
    testing::Values(StatementCase{"FILES=20", Command::files, "FILES", "20"},
                    StatementCase{"  files = 20 ", Command::files, "files", "20"},
                    StatementCase{"FILES 20", Command::files, "FILES", "20"},
                    StatementCase{"\tBuffers=15", Command::accepted, "Buffers", "15"},
                    StatementCase{"SHELL=C:\\DOS\\COMMAND.COM C:\\DOS\\ /P", Command::shell,
                                  "SHELL", "C:\\DOS\\COMMAND.COM C:\\DOS\\ /P"},
                    StatementCase{"SHELLHIGH=C:\\COMMAND.COM", Command::shell, "SHELLHIGH",
                                  "C:\\COMMAND.COM"},
                    StatementCase{"DEVICE?=C:\\DOS\\HIMEM.SYS", Command::device, "DEVICE",
                                  "C:\\DOS\\HIMEM.SYS"},
                    StatementCase{"DEVICEHIGH /L:1 =C:\\DOS\\ANSI.SYS", Command::device,
                                  "DEVICEHIGH", "/L:1 =C:\\DOS\\ANSI.SYS"},
                    StatementCase{"INSTALL=C:\\DOS\\SHARE.EXE", Command::install, "INSTALL",
                                  "C:\\DOS\\SHARE.EXE"},
                    // SET's own "=" separates name and value, so it is kept.
                    StatementCase{"SET TEMP=C:\\TEMP", Command::set, "SET", "TEMP=C:\\TEMP"},
                    StatementCase{"BREAK=ON", Command::break_setting, "BREAK", "ON"},
                    StatementCase{"LASTDRIVE=Z", Command::accepted, "LASTDRIVE", "Z"},
                    StatementCase{"DOS=HIGH,UMB", Command::accepted, "DOS", "HIGH,UMB"},
                    StatementCase{"NUMLOCK=OFF", Command::accepted, "NUMLOCK", "OFF"},
                    StatementCase{"MENUITEM=NET,With network", Command::menu_item, "MENUITEM",
                                  "NET,With network"},
                    StatementCase{"FILESX=20", Command::unrecognized, "FILESX", "20"},
                    StatementCase{"REMARK", Command::unrecognized, "REMARK", ""},
                    StatementCase{"HELLO", Command::unrecognized, "HELLO", ""}));

TEST(ConfigFileTest, RemarksBlankLinesAndHeadersLeaveNoStatements) {
  const ConfigFile file = read_config_file(
      "REM a remark\r\n; another\r\nrem\r\n\r\n   \r\n[menu]\r\nMENUITEM=A\r\n[ A ]\r\n");
  ASSERT_EQ(file.statements.size(), 1U);
  EXPECT_EQ(file.statements[0].line_number, 7);
  EXPECT_EQ(file.blocks, (std::vector<std::string>{"MENU", "A"}));
}

TEST(ConfigFileTest, ALineBelongsToTheBlockAboveIt) {
  const ConfigFile file = read_config_file(
      "FILES=8\r\n[Common]\r\nBUFFERS=9\r\n[net]\r\nFILES=30\r\n[COMMON]\r\nX\r\n");
  std::vector<std::pair<std::string, int>> blocks;
  for (const Statement& statement : file.statements) {
    blocks.emplace_back(statement.block, statement.line_number);
  }
  EXPECT_EQ(blocks, (std::vector<std::pair<std::string, int>>{
                        {"", 1}, {"COMMON", 3}, {"NET", 5}, {"COMMON", 7}}));
  EXPECT_TRUE(file.has_block("Net"));
  EXPECT_FALSE(file.has_block("MENU"));
}

}  // namespace
}  // namespace dos::boot

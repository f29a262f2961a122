#include "install/bootcfg/config_sys_rewrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/bootcfg/testing/rewrite_test_output.h"

namespace install {
namespace {

using Lines = std::vector<std::string>;
using testing::CollectedRewrite;
using testing::Rewritten;

const std::string updating_files = "   Updating FILES Statement...";
const std::string updating_buffers = "   Updating BUFFERS Statement...";
const std::string updating_shell = "   Updating E: Statement...";
const std::string adding_files = "   Adding FILES Statement...";
const std::string adding_buffers = "   Adding BUFFERS Statement...";
const std::string adding_shell = "   Adding SHELL Statement...";
constexpr const char* comspec = "C:\\COMMAND.COM";
const std::string added_shell = "SHELL=C:\\COMMAND.COM /E:1112 /P";

Rewritten rewrite(const Lines& source, const Text& interpreter = comspec) {
  CollectedRewrite output;
  ConfigSysRewrite rewrite(output);
  for (const std::string& line : source) rewrite.take_line(Text(line));
  rewrite.finish(interpreter);
  return std::move(output.made);
}

// One line through the rewrite: what it is written as, its own progress line, and which of
// FILES, BUFFERS and SHELL it counts as ("F", "B", "S" or "").
struct StatementCase {
  const char* line;
  const char* written;
  const char* seen;
};

TEST(ConfigSysRewrite, RewritesEachStatementByItsName) {
  const StatementCase cases[] = {
      {"files=30", "FILES=45", "F"},
      {"files=60", "FILES=60", "F"},
      {"  Files = 50", "FILES = 50", "F"},
      {"FILES=50,0", "FILES=45", "F"},
      {"FILES=99999", "FILES=45", "F"},  // beyond a 16-bit number: no number
      {"FILES=-40000", "FILES=45", "F"},
      {"FILES=", "FILES=45", "F"},
      {"FILESHIGH=20", "FILESHIGH=45", "F"},
      {"12? FILES=20", "12?FILES=45", "F"},
      {"!FILES=60", "!FILES=60", "F"},
      {"FILES?=40", "FILES?=40", ""},
      {"?FILES=40", "?FILES=40", ""},
      {"REM FILES=20", "REM FILES=20", ""},
      {"; settings for all profiles", "; settings for all profiles", ""},
      {"DEVICE=C:\\FILES\\BUFFERS.SYS", "DEVICE=C:\\FILES\\BUFFERS.SYS", ""},
      {"device=c:\\dos\\himem.sys", "device=c:\\dos\\himem.sys", ""},
      {"FILES 30", "FILES 30", ""},
      {"", "", ""},
      {"  ", "  ", ""},
      {"BUFFERS=20,0", "BUFFERS=20,0", "B"},
      {" buffers = 20 , 0 ", "BUFFERS = 20 , 0", "B"},
      {"BUFFERS=3,0", "BUFFERS=7", "B"},
      {"BUFFERS=5", "BUFFERS=7", "B"},
      {"BUFFERSHIGH=x", "BUFFERSHIGH=7", "B"},
      {"SHELL=C:\\COMMAND.COM C:\\ /E:512 /P", "SHELL=C:\\COMMAND.COM C:\\ /E:1112 /P", "S"},
      {"SHELL = C:\\COMMAND.COM /E:512", "SHELL=C:\\COMMAND.COM /E:1112/P", "S"},
      {"shell=c:\\dos\\command.com c:\\dos\\ /p", "SHELL=C:\\DOS\\COMMAND.COM C:\\DOS\\ /P /E:1112",
       "S"},
      {"SHELL=C:\\COMMAND.COM/E:512/P", "SHELL=C:\\COMMAND.COM/E:1112/P", "S"},
      {"SHELL=E:\\COMMAND.COM", "SHELL=E:\\COMMAND.COM /E:1112/P", "S"},
      {"shell=c:\\command.com /e:4096 /p", "SHELL=C:\\COMMAND.COM /E:4096 /P", "S"},
      {"SHELL=C:\\QEMM\\LOADHI.COM /RF COMMAND.COM /P /E:640",
       "SHELL=C:\\QEMM\\LOADHI.COM /RF COMMAND.COM /P /E:1112", "S"},
      {"SHELL=C:\\COMMAND.COM /E: /P", "SHELL=C:\\COMMAND.COM /E:1112 /P", "S"},
      {"SHELL=C:\\COMMAND.COM /E:1111 /P", "SHELL=C:\\COMMAND.COM /E:1112 /P", "S"},
      {"SHELL=C:\\COMMAND.COM /E:1112 /P", "SHELL=C:\\COMMAND.COM /E:1112 /P", "S"},
      {"SHELL=C:\\COMMAND.COM /E:40000 /P", "SHELL=C:\\COMMAND.COM /E:40000 /P", "S"},
      {"SHELL=C:\\COMMAND.COM /E:0000100000 /P", "SHELL=C:\\COMMAND.COM /E:0000100000 /P", "S"},
      {"SHELL=C:\\COMMAND.COM /E:01024 /P", "SHELL=C:\\COMMAND.COM /E:1112 /P", "S"},
      {"SHELL=C:\\FDOS\\COMMAND.COM C:\\FDOS /E:1024 /P=C:\\FDAUTO.BAT",
       "SHELL=C:\\FDOS\\COMMAND.COM C:\\FDOS /E:1112 /P=C:\\FDAUTO.BAT", "S"},
      {"SHELL=C:\\COMMAND.COM /MSG /K C:\\START.BAT",
       "SHELL=C:\\COMMAND.COM /MSG /K C:\\START.BAT /E:1112/P", "S"},
      {"SHELLHIGH=C:\\COMMAND.COM", "SHELLHIGH=C:\\COMMAND.COM /E:1112/P", "S"},
      {"1? SHELL=C:\\COMMAND.COM", "1?SHELL=C:\\COMMAND.COM /E:1112/P", "S"},
      {"REM SHELL=C:\\COMMAND.COM", "REM SHELL=C:\\COMMAND.COM", ""},
      // A tab is a blank to the boot: around the name and the value it is trimmed away, inside
      // a statement that keeps its value it stays, and a line of no statement keeps its tabs.
      {"FILES=\t60", "FILES=\t60", "F"},
      {"\tfiles\t=\t30\t", "FILES=45", "F"},
      {"BUFFERS=\t20\t,0", "BUFFERS=\t20\t,0", "B"},
      {"SHELL=\tC:\\COMMAND.COM\t/E:512", "SHELL=C:\\COMMAND.COM\t/E:1112/P", "S"},
      {"\tDEVICE=C:\\DOS\\HIMEM.SYS\t", "\tDEVICE=C:\\DOS\\HIMEM.SYS\t", ""},
      {"\t", "\t", ""},
  };
  for (const StatementCase& test : cases) {
    const std::string seen = test.seen;
    Lines expected_lines{test.written};
    Lines expected_progress;
    if (seen == "F") expected_progress.push_back(updating_files);
    if (seen == "B") expected_progress.push_back(updating_buffers);
    if (seen == "S") expected_progress.push_back(updating_shell);
    if (seen != "F") {
      expected_lines.push_back("FILES=45");
      expected_progress.push_back(adding_files);
    }
    if (seen != "B") {
      expected_lines.push_back("BUFFERS=7");
      expected_progress.push_back(adding_buffers);
    }
    if (seen != "S") {
      expected_lines.push_back(added_shell);
      expected_progress.push_back(adding_shell);
    }
    const Rewritten output = rewrite({test.line});
    EXPECT_EQ(output.lines, expected_lines) << test.line;
    EXPECT_EQ(output.progress, expected_progress) << test.line;
  }
}

struct FileCase {
  Lines source;
  const char* comspec;
  Lines expected;
  Lines progress;
};

TEST(ConfigSysRewrite, AddsWhatIsMissingForEveryConfiguration) {
  const FileCase cases[] = {
      {{"DEVICE=C:\\DOS\\HIMEM.SYS"},
       comspec,
       {"DEVICE=C:\\DOS\\HIMEM.SYS", "FILES=45", "BUFFERS=7", added_shell},
       {adding_files, adding_buffers, adding_shell}},
      {{},
       comspec,
       {"FILES=45", "BUFFERS=7", added_shell},
       {adding_files, adding_buffers, adding_shell}},
      // With no COMSPEC there is no interpreter to name.
      {{"FILES=50"}, "", {"FILES=50", "BUFFERS=7"}, {updating_files, adding_buffers}},
      // Menu blocks: what is added goes under [COMMON], so that every configuration gets it.
      {{"[MENU]", "MENUITEM=A", "[A]", "DEVICE=X.SYS"},
       comspec,
       {"[MENU]", "MENUITEM=A", "[A]", "DEVICE=X.SYS", "[COMMON]", "FILES=45", "BUFFERS=7",
        added_shell},
       {adding_files, adding_buffers, adding_shell}},
      {{"[MENU]", " [common] ", "DOS=HIGH"},
       comspec,
       {"[MENU]", " [common] ", "DOS=HIGH", "FILES=45", "BUFFERS=7", added_shell},
       {adding_files, adding_buffers, adding_shell}},
      {{"[A]", "FILES=50", "BUFFERS=20", "SHELL=C:\\COMMAND.COM /E:2048 /P", "[B]"},
       comspec,
       {"[A]", "FILES=50", "BUFFERS=20", "SHELL=C:\\COMMAND.COM /E:2048 /P", "[B]"},
       {updating_files, updating_buffers, updating_shell}},
      // Seen anywhere counts: FILES in block A is not added again.
      {{"[A]", "FILES=50", "[B]"},
       comspec,
       {"[A]", "FILES=50", "[B]", "[COMMON]", "BUFFERS=7", added_shell},
       {updating_files, adding_buffers, adding_shell}},
      // Each SHELL statement is updated; none is added after them.
      {{"SHELL=C:\\COMMAND.COM", "SHELL=C:\\TOOLS\\SHELL.COM /E:2000"},
       comspec,
       {"SHELL=C:\\COMMAND.COM /E:1112/P", "SHELL=C:\\TOOLS\\SHELL.COM /E:2000/P", "FILES=45",
        "BUFFERS=7"},
       {updating_shell, updating_shell, adding_files, adding_buffers}},
  };
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const FileCase& test = cases[index];
    const Rewritten output = rewrite(test.source, test.comspec);
    EXPECT_EQ(output.lines, test.expected) << "case " << index;
    EXPECT_EQ(output.progress, test.progress) << "case " << index;
  }
}

}  // namespace
}  // namespace install

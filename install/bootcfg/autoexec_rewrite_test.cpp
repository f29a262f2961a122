#include "install/bootcfg/autoexec_rewrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/bootcfg/testing/rewrite_test_output.h"

namespace install {
namespace {

using Lines = std::vector<std::string>;
using testing::CollectedRewrite;
using testing::Rewritten;

constexpr const char* title = "DVN Install System ";
const std::string deleting = std::string("   Deleting old ") + title + " paths..";
const std::string adding_path = std::string("   Adding new ") + title + " path...";
const std::string adding_statement = "   Adding PATH statement...";
const std::string adding_block = "   Adding Quorvane configuration information...";

AutoexecSettings settings_for(char drive) {
  return AutoexecSettings{drive, path_additions_for(drive), title, "C:\\AUTOEXEC.BAT", false};
}

// The operator's part of the rewritten file (without the block, which is checked to end it)
// and the progress lines.
Rewritten rewrite(const Lines& source, const AutoexecSettings& settings) {
  CollectedRewrite output;
  AutoexecRewrite rewrite(settings, output);
  for (const std::string& line : source) rewrite.take_line(Text(line));
  rewrite.finish();
  Rewritten made = std::move(output.made);
  const auto block = configuration_block(settings.dest_drive, settings.monochrome);
  EXPECT_GE(made.lines.size(), block.size());
  if (made.lines.size() < block.size()) return made;
  const std::size_t block_start = made.lines.size() - block.size();
  for (std::size_t index = 0; index < block.size(); ++index) {
    EXPECT_EQ(made.lines[block_start + index], block[index].view()) << "block line " << index;
  }
  made.lines.resize(block_start);
  return made;
}

TEST(AutoexecRewrite, PathAdditionsNameTheDestinationDrive) {
  EXPECT_EQ(path_additions_for('C'), Text(";C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"));
  EXPECT_EQ(path_additions_for('D'), Text(";D:\\QV\\BIN;D:\\QV\\APPS;D:\\INFORMIX\\BIN"));
}

struct AutoexecCase {
  Lines source;
  char drive;
  Lines expected;
  Lines progress;
};

TEST(AutoexecRewrite, PassesLinesCleansAndExtendsPathStatements) {
  const std::string added_d = "PATH D:\\QV\\BIN;D:\\QV\\APPS;D:\\INFORMIX\\BIN";
  const std::string added_c = "PATH C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN";
  const AutoexecCase cases[] = {
      // An empty file gets only the PATH statement and the block.
      {{}, 'D', {added_d}, {adding_statement, adding_block}},
      {{"@ECHO OFF", "PROMPT $P$G"},
       'D',
       {"@ECHO OFF", "PROMPT $P$G", added_d},
       {adding_statement, adding_block}},
      {{"path=c:\\dos;c:\\qv\\bin;c:\\qv\\apps;c:\\informix\\bin"},
       'D',
       {"PATH C:\\DOS;D:\\QV\\BIN;D:\\QV\\APPS;D:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      {{"SET PATH=C:\\INFORMIX\\BIN;C:\\DOS"},
       'C',
       {"PATH C:\\DOS;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      // Neither "\QV;" nor "\QV\" occurs in C:\QV at the end of the list.
      {{"PATH C:\\DOS;C:\\QV"},
       'D',
       {"PATH C:\\DOS;C:\\QV;D:\\QV\\BIN;D:\\QV\\APPS;D:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      {{"  path = c:\\dos  "},
       'C',
       {"PATH C:\\DOS;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      {{"PATH C:\\DOS;;C:\\UTIL;"},
       'C',
       {"PATH C:\\DOS;C:\\UTIL;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      // A backslash does not end the word PATH: the interpreter runs no PATH statement here.
      {{"path\\qv\\bin;c:\\dos"},
       'D',
       {"path\\qv\\bin;c:\\dos", added_d},
       {adding_statement, adding_block}},
      // Squeezed, these would hold our block's start and a block marker, and the next install
      // would drop the lines after the first or refuse the file for the second.
      {{"PATH C:\\DOS;START OF  QUORVANE", "CLS"},
       'C',
       {"PATH C:\\DOS;START OF  QUORVANE;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN", "CLS"},
       {deleting, adding_path, adding_block}},
      {{"path=set=informixdir"},
       'C',
       {"PATH SET  INFORMIXDIR;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      // A comment that mentions the path is no PATH statement, and ECHO PATH is none either.
      {{"rem path set below"},
       'D',
       {"rem path set below", added_d},
       {adding_statement, adding_block}},
      {{"ECHO PATH"}, 'C', {"ECHO PATH", added_c}, {adding_statement, adding_block}},
      // The "@" that hides the echo stays.
      {{"@PATH C:\\TOOLS;%PATH%"},
       'D',
       {"@PATH C:\\TOOLS;%PATH%;D:\\QV\\BIN;D:\\QV\\APPS;D:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      // The statement is rewritten from the squeezed text the test was made on.
      {{"SET  PATH=C:\\QV\\BIN;C:\\DOS"},
       'C',
       {"PATH C:\\DOS;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      {{"PATH C:\\DOS", "PATH C:\\UTIL"},
       'C',
       {"PATH C:\\DOS;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN",
        "PATH C:\\UTIL;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"},
       {deleting, adding_path, deleting, adding_path, adding_block}},
      // A statement that extends the PATH already set gets no second copy of the additions.
      {{"PATH C:\\DOS", "PATH %PATH%;C:\\QV\\BIN"},
       'C',
       {"PATH C:\\DOS;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN", "PATH %PATH%"},
       {deleting, adding_path, deleting, adding_block}},
      // Before any additions, %PATH% is extended like any other statement.
      {{"PATH %PATH%;C:\\UTIL"},
       'C',
       {"PATH %PATH%;C:\\UTIL;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      // Only the word PATH makes a statement: a longer word that begins with it does not.
      {{"SET PATHOLD=%PATH%", "SET PATH2=C:\\X", "SET PATHS=1", "PATHFIND C:\\X"},
       'C',
       {"SET PATHOLD=%PATH%", "SET PATH2=C:\\X", "SET PATHS=1", "PATHFIND C:\\X", added_c},
       {adding_statement, adding_block}},
      {{"PATH;"},
       'C',
       {"PATH;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      {{"PATH"},
       'C',
       {"PATH;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      // Tabs are blanks to the interpreter: a tab-led PATH is a statement, and its rewrite has
      // one blank wherever blanks or tabs stood. Other lines keep their tabs.
      {{"\tPATH\tC:\\DOS", "\tECHO\tHI"},
       'C',
       {"PATH C:\\DOS;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN", "\tECHO\tHI"},
       {deleting, adding_path, adding_block}},
      {{"SET\t \tPATH\t=\tC:\\QV\\BIN;C:\\DOS"},
       'D',
       {"PATH C:\\DOS;D:\\QV\\BIN;D:\\QV\\APPS;D:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      {{"@\tPATH C:\\DOS"},
       'C',
       {"@PATH C:\\DOS;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN"},
       {deleting, adding_path, adding_block}},
      // An earlier block in lower case goes, its PATH statement with it; the new block is
      // appended at the end.
      {{"ECHO OFF", "rem **** start of quorvane configuration ****", "set informixdir=c:\\informix",
        "path c:\\qv\\bin", "rem **** end of quorvane configuration ****", "CLS"},
       'D',
       {"ECHO OFF", "CLS", added_d},
       {adding_statement, adding_block}},
  };
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const AutoexecCase& test = cases[index];
    const Rewritten output = rewrite(test.source, settings_for(test.drive));
    EXPECT_EQ(output.lines, test.expected) << "case " << index;
    EXPECT_EQ(output.progress, test.progress) << "case " << index;
  }
}

TEST(AutoexecRewrite, WarnsWhenTheWrittenPathIsLongerThanTheInterpreterRuns) {
  AutoexecSettings settings = settings_for('C');
  settings.path_additions = Text(";") + std::string(39, 'A');
  const Lines warning = {deleting, "Path in C:\\AUTOEXEC.BAT Will Be Truncated by DOS... ",
                         std::string("Review path before running ") + title + " applications... ",
                         adding_path, adding_block};
  const Lines no_warning = {deleting, adding_path, adding_block};
  struct Case {
    std::string statement;
    std::size_t written_length;
    bool warns;
  };
  const Case cases[] = {
      {"PATH " + std::string(82, 'B'), 127, false},
      {"PATH " + std::string(83, 'B'), 128, true},  // the interpreter runs only 127 of these
      {"PATH " + std::string(95, 'B'), 140, true},
      {"@PATH " + std::string(82, 'B'), 128, true},  // the "@" is part of the line DOS runs
      {"@PATH " + std::string(81, 'B'), 127, false},
      // Judged as written: the old entries and the doubled semicolons are gone by then.
      {"PATH " + std::string(82, 'B') + ";;C:\\QV\\BIN", 127, false},
  };
  for (const Case& test : cases) {
    const Rewritten output = rewrite({test.statement}, settings);
    ASSERT_EQ(output.lines.size(), 1u) << test.statement;
    EXPECT_EQ(output.lines[0].size(), test.written_length) << test.statement;
    EXPECT_EQ(output.progress, test.warns ? warning : no_warning) << test.statement;
  }
}

TEST(AutoexecRewrite, CutsAnExtendedStatementAt255Characters) {
  const std::string statement = "PATH " + std::string(240, 'B');
  const Rewritten output = rewrite({statement}, settings_for('C'));
  ASSERT_EQ(output.lines.size(), 1u);
  EXPECT_EQ(output.lines[0],
            (statement + std::string(path_additions_for('C').view())).substr(0, 255));
}

TEST(AutoexecRewrite, ConfigurationBlockHoldsThirtyFiveLinesWithTheDriveAndTheScreenColour) {
  const auto colour = configuration_block('D', false);
  EXPECT_EQ(colour[0], Text("rem **** Start of Quorvane Configuration ****"));
  EXPECT_EQ(colour[2], Text("set QV_D=D"));
  EXPECT_EQ(colour[10], Text("rem set topt=" + std::string(20, 'X')));
  EXPECT_EQ(colour[17], Text("set dbcolor=blue"));
  EXPECT_EQ(colour[23], Text("rem" + std::string(24, ' ') +
                             "tr  =  the total number of rows allowed by the hex code."));
  EXPECT_EQ(colour[27], Text("D:"));
  EXPECT_EQ(colour[34], Text("rem **** End of Quorvane Configuration ****"));
  EXPECT_EQ(configuration_block('C', true)[17], Text("set dbcolor="));
}

struct PatternCase {
  const char* pattern;
  const char* line;
  const char* expected;
};

TEST(AutoexecRewrite, RemovePathEntriesTakesOutEachEntryThatHoldsThePattern) {
  const PatternCase cases[] = {
      {"\\QV\\", "PATH C:\\QV\\BIN;C:\\DOS", "PATH C:\\DOS"},
      {"\\QV;", "PATH C:\\DOS;C:\\QV", "PATH C:\\DOS;C:\\QV"},
      {"\\QV;", "PATH C:\\QV;C:\\DOS", "PATH C:\\DOS"},
      {"\\INFORMIX\\", "SET PATH=C:\\INFORMIX\\BIN;C:\\DOS", "PATH C:\\DOS"},
      {"\\QV\\", "PATH=C:\\DOS;C:\\QV\\BIN", "PATH C:\\DOS;"},
      {"\\QV\\", "PATH C:\\QV\\A;D:\\QV\\B;C:\\DOS", "PATH C:\\DOS"},
      {"\\QV\\", "PATH = C:\\DOS", "PATH C:\\DOS"},
      {"\\QV\\", "PATH\\QV\\BIN;D:\\QV\\BIN;C:\\DOS", "PATH C:\\DOS"},
      {"\\QV\\", "PATH\\DOS", "PATH \\DOS"},
      {"\\QV;", "PATH", "PATH"},
      {"\\QV\\", "PATH=", "PATH="},
  };
  for (const PatternCase& test : cases) {
    Text line(test.line);
    remove_path_entries(test.pattern, line);
    EXPECT_EQ(line, Text(test.expected)) << test.pattern << " in " << test.line;
  }
}

struct BlockCase {
  Lines lines;
  bool passes;
};

TEST(AutoexecRewrite, BlockMarkerScanRefusesBlocksWhoseMarkersAreOutOfOrder) {
  const std::string start = "rem **** Start of Quorvane Configuration ****";
  const std::string informixdir = "set informixdir=%QV_D%:\\informix";
  const std::string end = "rem **** End of Quorvane Configuration ****";
  Lines written;
  for (const Text& line : configuration_block('C', false)) written.emplace_back(line.view());
  const BlockCase cases[] = {
      {{}, true},
      {{"ECHO OFF", "PATH C:\\DOS"}, true},
      {written, true},
      {{"rem **** start of quorvane configuration ****", "set informixdir=c:\\informix",
        "rem **** end of quorvane configuration ****"},
       true},
      {{start, informixdir, end, "CLS", start, informixdir, end}, true},
      {{start, end}, false},
      {{start, informixdir}, false},
      {{"rem **** Start of Other ****", "rem **** End of Other ****"}, false},
      {{"SET INFORMIXDIR=C:\\INFORMIX"}, false},
      {{end, start, informixdir}, false},
      // Our start closed only by another product's end: the rewrite would drop every line after
      // the start.
      {{start, informixdir, "rem **** End of Other Configuration ****", "CLS"}, false},
      {{start, informixdir, "rem **** End of Other ****", "rem **** END OF QUORVANE"}, true},
      // A line that only mentions our start, before our block: the rewrite would drop it and
      // every line up to our block's end.
      {{"rem START OF QUORVANE notes", "CLS", start, informixdir, end}, false},
  };
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    BlockMarkerScan scan;
    for (const std::string& line : cases[index].lines) scan.take_line(Text(line));
    EXPECT_EQ(scan.passes(), cases[index].passes) << "case " << index;
  }
}

}  // namespace
}  // namespace install

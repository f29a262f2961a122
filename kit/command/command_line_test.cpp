#include "kit/command/command_line.h"

#include <gtest/gtest.h>

#include "kit/command/command_table.h"

namespace shell {
namespace {

struct RedirectionCase {
  const char* line;
  const char* command;
  const char* input;   // nullptr: none
  const char* output;  // nullptr: none
  bool append;
};

class CommandLineRedirection : public testing::TestWithParam<RedirectionCase> {};

TEST_P(CommandLineRedirection, TakesRedirectionsOutOfTheLine) {
  const RedirectionCase& expected = GetParam();
  const RedirectedLine line = extract_redirections(expected.line);
  EXPECT_FALSE(line.syntax_error);
  EXPECT_EQ(line.command, expected.command);
  ASSERT_EQ(line.input.has_value(), expected.input != nullptr);
  if (expected.input) {
    EXPECT_EQ(line.input->name, expected.input);
  }
  ASSERT_EQ(line.output.has_value(), expected.output != nullptr);
  if (expected.output) {
    EXPECT_EQ(line.output->name, expected.output);
    EXPECT_EQ(line.output->append, expected.append);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineRedirection,
    testing::Values(
        RedirectionCase{"dir", "dir", nullptr, nullptr, false},
        RedirectionCase{"del C:\\qv\\tblscan*.* > nul ", "del C:\\qv\\tblscan*.*  ", nullptr, "nul",
                        false},
        RedirectionCase{"A:\\pkunzip -o A:\\tblscan.dvn C:\\QV > nul",
                        "A:\\pkunzip -o A:\\tblscan.dvn C:\\QV ", nullptr, "nul", false},
        // No blank before ">": the echoed text has no trailing blank either.
        RedirectionCase{"echo OK> tblscan.dat", "echo OK", nullptr, "tblscan.dat", false},
        RedirectionCase{"echo a>>log.txt", "echo a", nullptr, "log.txt", true},
        // A file name that the next redirection ends leaves a blank in the command.
        RedirectionCase{"sort<in.txt>out.txt", "sort ", "in.txt", "out.txt", false},
        RedirectionCase{"echo a>x>y", "echo a ", nullptr, "y", false},
        // A colon after a device or file name is dropped; a drive alone keeps it.
        RedirectionCase{"echo x>NUL:", "echo x", nullptr, "NUL", false},
        RedirectionCase{"dir < in.txt > OUT:", "dir  ", "in.txt", "OUT", false},
        RedirectionCase{"dir > A:", "dir ", nullptr, "A:", false},
        // "<<" is one input redirection.
        RedirectionCase{"type << in.txt", "type ", "in.txt", nullptr, false},
        // The last redirection of a kind wins.
        RedirectionCase{"dir > a > b", "dir  ", nullptr, "b", false},
        RedirectionCase{"type < a < b", "type  ", "b", nullptr, false}));

TEST(CommandLineRedirection, AMissingFileNameIsASyntaxError) {
  EXPECT_TRUE(extract_redirections("echo x >").syntax_error);
  EXPECT_TRUE(extract_redirections("type <  ").syntax_error);
}

struct ParseCase {
  const char* line;
  CommandKind kind;
  const char* name;
  const char* arguments;
};

class CommandLineParseCommand : public testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParseCommand, NamesTheCommand) {
  const ParseCase& expected = GetParam();
  const ParsedCommand parsed = parse_command(expected.line, is_internal_command);
  EXPECT_EQ(parsed.kind, expected.kind);
  EXPECT_EQ(parsed.name, expected.name);
  EXPECT_EQ(parsed.arguments, expected.arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineParseCommand,
    testing::Values(
        ParseCase{"", CommandKind::empty, "", ""}, ParseCase{"   ", CommandKind::empty, "", ""},
        ParseCase{"C:", CommandKind::drive_change, "C:", ""},
        ParseCase{"a:  ", CommandKind::drive_change, "A:", "  "},
        ParseCase{"del C:\\qv\\tblscan*.*  ", CommandKind::internal, "DEL",
                  " C:\\qv\\tblscan*.*  "},
        ParseCase{"@echo off", CommandKind::internal, "ECHO", " off"},
        ParseCase{"cd..", CommandKind::internal, "CD", ".."},
        ParseCase{"CD\\QV", CommandKind::internal, "CD", "\\QV"},
        ParseCase{"echo.", CommandKind::internal, "ECHO", "."},
        ParseCase{"dir/w", CommandKind::internal, "DIR", "/w"},
        ParseCase{"C:\\qv\\bin\\warmboot", CommandKind::program, "C:\\qv\\bin\\warmboot", ""},
        ParseCase{"A:\\pkunzip -o x", CommandKind::program, "A:\\pkunzip", " -o x"},
        ParseCase{"tblscan", CommandKind::program, "tblscan", ""},
        // A name that only begins with an internal command is a program.
        ParseCase{"dirty.bat", CommandKind::program, "dirty.bat", ""},
        ParseCase{"C:foo", CommandKind::program, "C:foo", ""},
        // A double quote ends the name and stays with the arguments.
        ParseCase{"ECHO\"", CommandKind::internal, "ECHO", "\""},
        ParseCase{"IF\"1\"==\"1\" echo", CommandKind::internal, "IF", "\"1\"==\"1\" echo"},
        ParseCase{"PATH\"ARG", CommandKind::internal, "PATH", "\"ARG"},
        ParseCase{"prog\"arg", CommandKind::program, "prog", "\"arg"}));

TEST(CommandLineSplitWords, SplitsAtDelimitersAndBeforeSwitches) {
  EXPECT_EQ(split_words(" a,b;c=d\te "), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(split_words("*.*/w /B"), (std::vector<std::string>{"*.*", "/w", "/B"}));
}

TEST(CommandLineEchoText, DropsOnlyTheFirstDelimiter) {
  EXPECT_EQ(echo_text(" OK"), "OK");
  EXPECT_EQ(echo_text("  two"), " two");
  EXPECT_EQ(echo_text("."), "");
  EXPECT_EQ(echo_text(""), "");
  EXPECT_EQ(echo_text("\""), "");
  EXPECT_EQ(echo_text("\"\""), "\"");
}

TEST(CommandLinePipeline, SplitsAtBarsAndRefusesAnEmptySide) {
  EXPECT_EQ(split_pipeline("dir").commands, (std::vector<std::string>{"dir"}));
  const Pipeline pipe = split_pipeline("type a.txt < in|sort > out| more");
  EXPECT_FALSE(pipe.syntax_error);
  EXPECT_EQ(pipe.commands, (std::vector<std::string>{"type a.txt < in", "sort > out", " more"}));
  for (const char* line : {"dir || more", "dir| < more", "dir|>more", "| more", "dir |", "dir|>"}) {
    EXPECT_TRUE(split_pipeline(line).syntax_error) << line;
  }
}

}  // namespace
}  // namespace shell

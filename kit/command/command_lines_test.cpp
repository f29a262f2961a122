// Command lines of batch files and their results as DOS gives them, run by the built
// interpreter on temporary machines.

#include <gtest/gtest.h>

#include <filesystem>

#include "dos/test_machine.h"
#include "kit/command/kit_test_run.h"

namespace {

using dos::test_support::TemporaryMachine;
using kit::test_support::built_program;
using kit::test_support::ProgramRun;
using kit::test_support::run_for_test;

// A batch file's lines (after "@echo off") and what running it leaves.
struct LineCase {
  const char* lines;     // CR LF between them
  const char* output;    // what the interpreter writes
  const char* file;      // a file of drive C it leaves, nullptr for none
  const char* contents;  // that file's contents
};

class BatchLineTest : public testing::TestWithParam<LineCase> {
 protected:
  BatchLineTest() {
    std::filesystem::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
    machine_.write_file("c/IN.TXT", "y\r\n");
  }

  ProgramRun run_batch(std::string_view lines, std::string_view tail = "1") {
    machine_.write_file("c/T.BAT", "@echo off\r\n" + std::string(lines) + "\r\n");
    return run_for_test(machine_.path("c/COMMAND.COM"), "/ct " + std::string(tail),
                        machine_.directory(), {{"COMSPEC", "C:\\COMMAND.COM"}, {"PATH", "C:\\"}});
  }

  TemporaryMachine machine_;
};

TEST_P(BatchLineTest, GivesWhatDosGives) {
  const LineCase& line = GetParam();
  const ProgramRun run = run_batch(line.lines);
  EXPECT_EQ(run.output, line.output) << line.lines;
  if (line.file != nullptr) {
    EXPECT_TRUE(machine_.exists(std::string("c/") + line.file)) << line.lines;
    EXPECT_EQ(machine_.read_file(std::string("c/") + line.file), line.contents) << line.lines;
  }
}

INSTANTIATE_TEST_SUITE_P(
    QuotesEndCommandNames, BatchLineTest,
    testing::Values(LineCase{"ECHO\"", "\r\n", nullptr, nullptr},
                    LineCase{"ECHO\"\"", "\"\r\n", nullptr, nullptr},
                    LineCase{"echo\"quoted\"", "quoted\"\r\n", nullptr, nullptr},
                    LineCase{"IF\"1\"==\"1\" echo yes", "yes\r\n", nullptr, nullptr},
                    LineCase{"if\"%1\"==\"1\" goto x\r\necho no\r\n:x\r\necho at x", "at x\r\n",
                             nullptr, nullptr},
                    LineCase{"PATH\"ARG\r\nPATH", "PATH=\"ARG\r\n", nullptr, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    TrailingBlanksStay, BatchLineTest,
    testing::Values(LineCase{"echo hello!  ", "hello!  \r\n", nullptr, nullptr},
                    LineCase{"echo test>test.txt  ", "", "TEST.TXT", "test  \r\n"},
                    LineCase{"set X=abc \r\necho [%X%]", "[abc ]\r\n", nullptr, nullptr},
                    // ECHO OFF with a blank after it still turns echo off.
                    LineCase{"echo on\r\necho off \r\necho quiet",
                             "\r\nC:\\>echo off \r\nquiet\r\n", nullptr, nullptr}));

INSTANTIATE_TEST_SUITE_P(Redirections, BatchLineTest,
                         testing::Values(LineCase{"echo x>NUL:", "", nullptr, nullptr},
                                         LineCase{"echo x > OUT:", "", "OUT", "x \r\n"},
                                         LineCase{"pause < in.txt > NUL:", "", nullptr, nullptr},
                                         // The second redirection leaves a blank where it stood.
                                         LineCase{"echo test>out1.txt>out2.txt", "", "OUT2.TXT",
                                                  "test \r\n"},
                                         LineCase{"pause << in.txt > out.txt", "", "OUT.TXT",
                                                  "Press any key to continue . . .\r\n"}));

TEST_F(BatchLineTest, ALineLongerThan127CharactersIsCut) {
  // "echo " and 122 characters are 127; the rest of the line is not read.
  const std::string kept(122, 'k');
  EXPECT_EQ(run_batch("echo " + kept + "cut off  ").output, kept + "\r\n");
}

}  // namespace

TEST_F(BatchLineTest, ABootStartsFromADosEnvironmentAndAProgramFromTheHostKeepsItsOwn) {
  machine_.write_file("c/AUTOEXEC.BAT",
                      "@echo off\r\npath\r\nset\r\npath %PATH%;C:\\QV\r\nset QV_D=C\r\n");
  const dos::test_support::VariableChanges host = {
      {"COMSPEC", "C:\\COMMAND.COM"}, {"PATH", "/usr/bin:/bin"}, {"HOST_ONLY", "x"}};
  const ProgramRun boot =
      run_for_test(machine_.path("c/COMMAND.COM"), "/P /C set", machine_.directory(), host);
  EXPECT_EQ(boot.output,
            "No Path\r\n"
            "COMSPEC=C:\\COMMAND.COM\r\n"
            "COMSPEC=C:\\COMMAND.COM\r\n"
            "PATH=C:\\QV\r\n"
            "QV_D=C\r\n");
  const ProgramRun started =
      run_for_test(machine_.path("c/COMMAND.COM"), "/C set", machine_.directory(), host);
  EXPECT_NE(started.output.find("\r\nHOST_ONLY=x\r\n"), std::string::npos) << started.output;
  EXPECT_NE(started.output.find("PATH=/usr/bin:/bin\r\n"), std::string::npos) << started.output;
}

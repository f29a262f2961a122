// Command lines of batch files and their results as DOS gives them, run by the built
// interpreter on temporary machines.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace {

using dos::test_support::built_program;
using dos::test_support::ProgramRun;
using dos::test_support::run_on_machine;
using dos::test_support::TemporaryMachine;

// A batch file's lines (after "@echo off") and what running it leaves.
struct LineCase {
  const char* lines;     // CR LF between them
  const char* output;    // what the interpreter writes
  const char* file;      // a file of drive C it leaves, nullptr for none
  const char* contents;  // that file's contents
};

class CommandLinesBatchLine : public testing::TestWithParam<LineCase> {
 protected:
  CommandLinesBatchLine() {
    std::filesystem::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
    machine_.write_file("c/IN.TXT", "y\r\n");
    machine_.write_program("c/CAT.COM", "#!/bin/sh\n/bin/cat\n");
    machine_.write_program("c/RET.EXE", "#!/bin/sh\nexit $1\n");  // not among *.COM
  }

  ProgramRun run_batch(std::string_view lines, std::string_view tail = "1") {
    machine_.write_file("c/T.BAT", "@echo off\r\n" + std::string(lines) + "\r\n");
    return run_on_machine(machine_.path("c/COMMAND.COM"), "/ct " + std::string(tail),
                          machine_.directory(), {{"COMSPEC", "C:\\COMMAND.COM"}, {"PATH", "C:\\"}});
  }

  TemporaryMachine machine_;
};

TEST_P(CommandLinesBatchLine, GivesWhatDosGives) {
  const LineCase& line = GetParam();
  const ProgramRun run = run_batch(line.lines);
  EXPECT_EQ(run.standard_output, line.output) << line.lines;
  if (line.file != nullptr) {
    EXPECT_TRUE(machine_.exists(std::string("c/") + line.file)) << line.lines;
    EXPECT_EQ(machine_.read_file(std::string("c/") + line.file), line.contents) << line.lines;
  }
}

INSTANTIATE_TEST_SUITE_P(
    QuotesEndCommandNames, CommandLinesBatchLine,
    testing::Values(LineCase{"ECHO\"", "\r\n", nullptr, nullptr},
                    LineCase{"ECHO\"\"", "\"\r\n", nullptr, nullptr},
                    LineCase{"echo\"quoted\"", "quoted\"\r\n", nullptr, nullptr},
                    LineCase{"IF\"1\"==\"1\" echo yes", "yes\r\n", nullptr, nullptr},
                    LineCase{"if\"%1\"==\"1\" goto x\r\necho no\r\n:x\r\necho at x", "at x\r\n",
                             nullptr, nullptr},
                    LineCase{"PATH\"ARG\r\nPATH", "PATH=\"ARG\r\n", nullptr, nullptr}));

// A lone ";" clears the search path.
INSTANTIATE_TEST_SUITE_P(
    PathCommand, CommandLinesBatchLine,
    testing::Values(LineCase{"path=c:\\x\r\npath", "PATH=C:\\X\r\n", nullptr, nullptr},
                    LineCase{"path ;\r\npath", "No Path\r\n", nullptr, nullptr},
                    LineCase{"path;\r\npath", "No Path\r\n", nullptr, nullptr},
                    LineCase{"path = ; \r\npath", "No Path\r\n", nullptr, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    TrailingBlanksStay, CommandLinesBatchLine,
    testing::Values(LineCase{"echo hello!  ", "hello!  \r\n", nullptr, nullptr},
                    LineCase{"echo test>test.txt  ", "", "TEST.TXT", "test  \r\n"},
                    LineCase{"set X=abc \r\necho [%X%]", "[abc ]\r\n", nullptr, nullptr},
                    // ECHO OFF with a blank after it still turns echo off.
                    LineCase{"echo on\r\necho off \r\necho quiet",
                             "\r\nC:\\>echo off \r\nquiet\r\n", nullptr, nullptr}));

INSTANTIATE_TEST_SUITE_P(Redirections, CommandLinesBatchLine,
                         testing::Values(LineCase{"echo x>NUL:", "", nullptr, nullptr},
                                         LineCase{"echo x > OUT:", "", "OUT", "x \r\n"},
                                         LineCase{"pause < in.txt > NUL:", "", nullptr, nullptr},
                                         // The second redirection leaves a blank where it stood.
                                         LineCase{"echo test>out1.txt>out2.txt", "", "OUT2.TXT",
                                                  "test \r\n"},
                                         LineCase{"pause << in.txt > out.txt", "", "OUT.TXT",
                                                  "Press any key to continue . . .\r\n"}));

INSTANTIATE_TEST_SUITE_P(
    ForLoops, CommandLinesBatchLine,
    testing::Values(LineCase{"for %%v in (one two) do echo %%v", "one\r\ntwo\r\n", nullptr,
                             nullptr},
                    LineCase{"FOR %%f IN (*.txt C:\\*.com) DO echo %%f",
                             "IN.TXT\r\nC:\\CAT.COM\r\nC:\\COMMAND.COM\r\n", nullptr, nullptr},
                    LineCase{"for %%v in (a,b;c) do echo [%%v] %1", "[a] 1\r\n[b] 1\r\n[c] 1\r\n",
                             nullptr, nullptr},
                    // The redirection belongs to the command run for each value.
                    LineCase{"for %%v in (a b) do echo %%v>out.txt", "", "OUT.TXT", "b\r\n"},
                    LineCase{"for %%v in () do echo never", "", nullptr, nullptr},
                    // With echo on each command is shown as a batch line is.
                    LineCase{"echo on\r\n@for %%v in (a) do echo %%v", "\r\nC:\\>echo a\r\na\r\n",
                             nullptr, nullptr},
                    LineCase{"for %%v in (a b) do goto end\r\necho skipped\r\n:end\r\necho end",
                             "end\r\n", nullptr, nullptr},
                    LineCase{"for %%a in (1) do for %%b in (2) do echo x",
                             "FOR cannot be nested\r\n", nullptr, nullptr},
                    LineCase{"for %%v in (a) echo %%v", "Syntax error\r\n", nullptr, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Pipes, CommandLinesBatchLine,
    testing::Values(LineCase{"echo hello | cat", "hello \r\n", nullptr, nullptr},
                    LineCase{"echo one|cat|cat", "one\r\n", nullptr, nullptr},
                    LineCase{"echo piped|cat>out.txt", "", "OUT.TXT", "piped\r\n"},
                    LineCase{"type in.txt|pause", "Press any key to continue . . .\r\n", nullptr,
                             nullptr},
                    LineCase{"dir || more", "Syntax error\r\n", nullptr, nullptr},
                    LineCase{"dir| < more", "Syntax error\r\n", nullptr, nullptr},
                    LineCase{"dir|>more", "Syntax error\r\n", nullptr, nullptr},
                    LineCase{"| more", "Syntax error\r\n", nullptr, nullptr},
                    LineCase{"echo x |", "Syntax error\r\n", nullptr, nullptr},
                    LineCase{"rem a | b", "", nullptr, nullptr},
                    // The pipe's file is found again after a CD in the pipe.
                    LineCase{"md sub\r\ncd sub | cd ..\r\ncd", "C:\\\r\n", nullptr, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    MoreCommands, CommandLinesBatchLine,
    testing::Values(
        LineCase{"lh cat < in.txt", "y\r\n", nullptr, nullptr},
        LineCase{"LOADHIGH /L:1,2 /S cat < in.txt", "y\r\n", nullptr, nullptr},
        LineCase{"lh", "Required parameter missing\r\n", nullptr, nullptr},
        LineCase{"chcp", "Active code page: 437\r\n", nullptr, nullptr},
        LineCase{"chcp 437", "", nullptr, nullptr},
        LineCase{"chcp 850", "Invalid code page\r\n", nullptr, nullptr},
        LineCase{"date 12-25-2026", "", nullptr, nullptr},
        LineCase{"date 02-30-26 < in.txt",
                 "Invalid date\r\nEnter new date (mm-dd-yy): y\r\nInvalid date\r\n"
                 "Enter new date (mm-dd-yy): \r\n",
                 nullptr, nullptr},
        LineCase{"time 25:00 < nul", "Invalid time\r\nEnter new time: \r\n", nullptr, nullptr},
        LineCase{"time 11:30p", "", nullptr, nullptr},
        LineCase{"copy in.txt+in.txt two.txt", "in.txt\r\nin.txt\r\n        1 file(s) copied\r\n",
                 "TWO.TXT", "y\r\ny\r\n\x1a"},
        LineCase{"copy /b in.txt + in.txt two.txt",
                 "in.txt\r\nin.txt\r\n        1 file(s) copied\r\n", "TWO.TXT", "y\r\ny\r\n"},
        LineCase{"copy in.txt+cat.com", "in.txt\r\ncat.com\r\n        1 file(s) copied\r\n",
                 "IN.TXT", "y\r\n#!/bin/sh\n/bin/cat\n\x1a"},
        LineCase{
            "copy in.txt+missing.txt two.txt",
            "in.txt\r\nmissing.txt\r\nFile not found - missing.txt\r\n        1 file(s) copied\r\n",
            "TWO.TXT", "y\r\n\x1a"}));

// IF's first string ends at a blank, "," or "="; what follows it up to the next "==" is passed
// over, and the second string ends at a delimiter.
INSTANTIATE_TEST_SUITE_P(
    IfComparisons, CommandLinesBatchLine,
    testing::Values(LineCase{"if a \"== a echo 1", "1\r\n", nullptr, nullptr},
                    LineCase{"if a garbage== a echo 2", "2\r\n", nullptr, nullptr},
                    LineCase{"if \" echo==\" echo 3", "3\r\n", nullptr, nullptr},
                    LineCase{"if \" a==\" a echo x", "Bad command or file name\r\n", nullptr,
                             nullptr},
                    LineCase{"if \"==\" echo Hello", "Hello\r\n", nullptr, nullptr},
                    LineCase{"if \"Hello==\"Hello echo 4", "4\r\n", nullptr, nullptr},
                    LineCase{"if \"%1\"==\"\" echo empty\r\nif not \"%1\"==\"\" echo %1", "1\r\n",
                             nullptr, nullptr},
                    LineCase{"if a b echo x", "Syntax error\r\n", nullptr, nullptr},
                    LineCase{"if a==a", "Syntax error\r\n", nullptr, nullptr}));

// A level that is not a number counts its characters as digits in a byte: HY is 25, HZ 26.
INSTANTIATE_TEST_SUITE_P(
    ErrorlevelWords, CommandLinesBatchLine,
    testing::Values(LineCase{"ret 25\r\nif errorlevel HY echo HY\r\nif errorlevel HZ echo HZ",
                             "HY\r\n", nullptr, nullptr},
                    LineCase{"ret 25\r\nif errorlevel 25 echo 25\r\nif not errorlevel 26 echo "
                             "below\r\nif errorlevel 300 echo never",
                             "25\r\nbelow\r\n", nullptr, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    BreakAndVerify, CommandLinesBatchLine,
    testing::Values(LineCase{"break\r\nbreak on\r\nbreak\r\nbreak OFF\r\nbreak",
                             "BREAK is off\r\nBREAK is on\r\nBREAK is off\r\n", nullptr, nullptr},
                    LineCase{"verify\r\nverify on\r\nverify", "VERIFY is off\r\nVERIFY is on\r\n",
                             nullptr, nullptr},
                    LineCase{"break maybe\r\nverify on off\r\nbreak /x",
                             "Must specify ON or OFF\r\nMust specify ON or OFF\r\n"
                             "Invalid switch - /X\r\n",
                             nullptr, nullptr},
                    // A second interpreter sees the state, as every program does.
                    LineCase{"break on\r\nverify on\r\ncommand /cbreak\r\ncommand /cverify",
                             "BREAK is on\r\nVERIFY is on\r\n", nullptr, nullptr}));

TEST_F(CommandLinesBatchLine, BreakStartsAsTheBootSaysAndIsNoDosVariable) {
  const ProgramRun run = run_on_machine(machine_.path("c/COMMAND.COM"), "/cbreak",
                                        machine_.directory(), {{"DOS_BREAK", "ON"}});
  EXPECT_EQ(run.standard_output, "BREAK is on\r\n");
  const ProgramRun listing = run_batch("break on\r\nverify on\r\nset");
  EXPECT_NE(listing.standard_output.find("COMSPEC=C:\\COMMAND.COM\r\n"), std::string::npos);
  EXPECT_EQ(listing.standard_output.find("DOS_"), std::string::npos) << listing.standard_output;
}

// DOS reads a batch file a line at a time from where it stands, opening it afresh for each.
TEST_F(CommandLinesBatchLine, ABatchThatChangesItselfRunsWhatItNowHolds) {
  machine_.write_file("c/MORE.BAT", "echo appended\r\n");
  EXPECT_EQ(run_batch("copy /a t.bat + more.bat t.bat > nul\r\necho first").standard_output,
            "first\r\nappended\r\n");
  EXPECT_EQ(run_batch("echo before\r\necho rem> t.bat\r\necho never").standard_output,
            "before\r\n");
  const ProgramRun deleted = run_batch("echo before\r\ndel t.bat\r\necho never");
  EXPECT_EQ(deleted.standard_output, "before\r\nBatch file missing\r\n");
  EXPECT_EQ(deleted.status(), 1);
}

// A called batch file may turn echo on or off; its caller goes on as it was.
TEST_F(CommandLinesBatchLine, CallGivesTheCallerBackItsEcho) {
  machine_.write_file("c/LOUD.BAT", "@echo on\r\n@echo in loud\r\n");
  machine_.write_file("c/QUIET.BAT", "@echo off\r\necho in quiet\r\n");
  EXPECT_EQ(run_batch("call loud\r\necho back").standard_output, "in loud\r\nback\r\n");
  EXPECT_EQ(run_batch("echo on\r\ncall quiet\r\necho back").standard_output,
            "\r\nC:\\>call quiet\r\nin quiet\r\n\r\nC:\\>echo back\r\nback\r\n");
  // A batch named without CALL takes the caller's place: its echo holds to the end.
  EXPECT_EQ(run_batch("loud\r\necho never").standard_output, "in loud\r\n");
}

TEST_F(CommandLinesBatchLine, ForAtThePromptTakesItsVariableWithOnePercent) {
  const ProgramRun run = run_on_machine(machine_.path("c/COMMAND.COM"),
                                        "/cfor %v in (a b) do @echo [%v]", machine_.directory());
  EXPECT_EQ(run.standard_output, "[a]\r\n[b]\r\n");
}

TEST_F(CommandLinesBatchLine, DateAndTimeShowTheClockAndEnterKeepsIt) {
  const ProgramRun run = run_batch("echo.|date\r\necho.|time");
  EXPECT_TRUE(run.standard_output.starts_with("Current date is ")) << run.standard_output;
  EXPECT_NE(run.standard_output.find("\r\nEnter new date (mm-dd-yy): \r\nCurrent time is "),
            std::string::npos)
      << run.standard_output;
  EXPECT_TRUE(run.standard_output.ends_with("\r\nEnter new time: \r\n")) << run.standard_output;
}

TEST_F(CommandLinesBatchLine, PipesRunThroughFilesInTempThatAreGoneAfterwards) {
  std::filesystem::create_directories(machine_.path("c/TMP"));
  const ProgramRun here = run_batch("dir /b | cat");
  EXPECT_NE(here.standard_output.find("%PIPE1.$$$\r\n"), std::string::npos) << here.standard_output;
  const ProgramRun in_temp = run_batch("set TEMP=C:\\TMP\r\ndir /b c:\\tmp | cat");
  EXPECT_EQ(in_temp.standard_output, "%PIPE1.$$$\r\n");
  EXPECT_FALSE(machine_.exists("c/%PIPE1.$$$"));
  EXPECT_TRUE(std::filesystem::is_empty(machine_.path("c/TMP")));
}

TEST_F(CommandLinesBatchLine, MovesFilesIntoADirectoryAndToANewName) {
  std::filesystem::create_directories(machine_.path("c/D"));
  machine_.write_file("c/A.TXT", "alpha");
  machine_.write_file("c/B.TXT", "beta");
  machine_.write_file("c/D/B.TXT", "old beta");
  EXPECT_EQ(run_batch("move a.txt d\\renamed.txt").standard_output,
            "C:\\A.TXT => C:\\D\\RENAMED.TXT [ok]\r\n");
  EXPECT_EQ(machine_.read_file("c/D/RENAMED.TXT"), "alpha");
  // An existing file is replaced only when the answer says so.
  EXPECT_EQ(run_batch("move b.txt d < nul").standard_output,
            "Overwrite C:\\D\\B.TXT (Yes/No/All)?\r\n");
  EXPECT_EQ(machine_.read_file("c/D/B.TXT"), "old beta");
  EXPECT_EQ(run_batch("move /y ?.txt d").standard_output, "C:\\B.TXT => C:\\D\\B.TXT [ok]\r\n");
  EXPECT_EQ(machine_.read_file("c/D/B.TXT"), "beta");
  EXPECT_FALSE(machine_.exists("c/B.TXT"));
  EXPECT_EQ(run_batch("move d e").standard_output, "C:\\D => C:\\E [ok]\r\n");
  EXPECT_TRUE(machine_.exists("c/E/RENAMED.TXT"));
  machine_.write_file("c/X.TXT", "");
  machine_.write_file("c/Y.TXT", "");
  EXPECT_EQ(run_batch("move x.txt,y.txt z.txt").standard_output,
            "Cannot move multiple files to a single file\r\n");
  EXPECT_EQ(run_batch("move x.txt y.txt z.txt").standard_output, "Too many parameters\r\n");
  EXPECT_TRUE(machine_.exists("c/X.TXT"));
  EXPECT_EQ(run_batch("move none.txt e").standard_output, "File not found - none.txt\r\n");
}

TEST_F(CommandLinesBatchLine, MovesAcrossDrivesByCopying) {
  TemporaryMachine two("[drives]\nc = c\nd = d\n");
  std::filesystem::copy_file(built_program("command"), two.path("c/COMMAND.COM"));
  two.write_file("c/A.TXT", "alpha");
  const ProgramRun run =
      run_on_machine(two.path("c/COMMAND.COM"), "/cmove a.txt d:\\", two.directory());
  EXPECT_EQ(run.standard_output, "C:\\A.TXT => D:\\A.TXT [ok]\r\n");
  EXPECT_EQ(two.read_file("d/A.TXT"), "alpha");
  EXPECT_FALSE(two.exists("c/A.TXT"));
}

TEST(CommandLinesMoveAndJoin, OntoTheirSourceUnderAnotherNameLoseNothing) {
  // Drive D is the same host directory as C.
  TemporaryMachine machine("[drives]\nc = c\nd = c\n");
  std::filesystem::copy_file(built_program("command"), machine.path("c/COMMAND.COM"));
  machine.write_file("c/A.TXT", "alpha");
  machine.write_file("c/B.TXT", "beta");
  for (const char* tail : {"/cmove /y a.txt d:\\a.txt", "/cmove /y a.txt d:\\"}) {
    const ProgramRun run = run_on_machine(machine.path("c/COMMAND.COM"), tail, machine.directory());
    EXPECT_EQ(run.standard_output, "C:\\A.TXT => D:\\A.TXT [File cannot be copied onto itself]\r\n")
        << tail;
    EXPECT_EQ(machine.read_file("c/A.TXT"), "alpha") << tail;
  }
  // The target is the first source: the others are added to it.
  const ProgramRun joined = run_on_machine(machine.path("c/COMMAND.COM"),
                                           "/ccopy a.txt+b.txt d:\\a.txt", machine.directory());
  EXPECT_EQ(joined.standard_output, "a.txt\r\nb.txt\r\n        1 file(s) copied\r\n");
  EXPECT_EQ(machine.read_file("c/A.TXT"), "alphabeta\x1a");
}

// A move refused for what its source is leaves the file it would have replaced.
TEST(CommandLinesMoveAndJoin, ARefusedMoveKeepsTheFileInItsPlace) {
  TemporaryMachine machine;
  std::filesystem::copy_file(built_program("command"), machine.path("c/COMMAND.COM"));
  machine.write_file("c/X.TXT", "kept");
  machine.write_file("c/D/F.TXT", "kept too");
  for (const char* tail : {"/cmove /y nul c:\\x.txt", "/cmove /y c:\\d c:\\d\\f.txt"}) {
    run_on_machine(machine.path("c/COMMAND.COM"), tail, machine.directory());
    EXPECT_EQ(machine.read_file("c/X.TXT"), "kept") << tail;
    EXPECT_EQ(machine.read_file("c/D/F.TXT"), "kept too") << tail;
  }
}

TEST(CommandLinesMoveAcrossDrives, ThatDoesNotFitLeavesBothFilesAsTheyWere) {
  TemporaryMachine machine("[drives]\nc = c\nd = d\n[capacity]\nd = 10000\n");
  std::filesystem::copy_file(built_program("command"), machine.path("c/COMMAND.COM"));
  const std::string big(20000, 'x');
  machine.write_file("c/A.TXT", big);
  machine.write_file("d/A.TXT", "old");
  const ProgramRun run =
      run_on_machine(machine.path("c/COMMAND.COM"), "/cmove /y a.txt d:\\", machine.directory());
  EXPECT_NE(run.standard_output.find("C:\\A.TXT => D:\\A.TXT ["), std::string::npos)
      << run.standard_output;
  EXPECT_EQ(run.standard_output.find("[ok]"), std::string::npos) << run.standard_output;
  EXPECT_EQ(machine.read_file("d/A.TXT"), "old");
  EXPECT_TRUE(machine.read_file("c/A.TXT") == big);
  // Nor does the unfinished copy stay beside it on the host.
  std::vector<std::string> on_d;
  for (const auto& entry : std::filesystem::directory_iterator(machine.path("d"))) {
    on_d.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(on_d, std::vector<std::string>{"A.TXT"});
}

TEST(CommandLinesJoin, ThatDoesNotFitLeavesItsTargetAsItWas) {
  // Drive D has room for 6997 more bytes: not for either join.
  TemporaryMachine machine("[drives]\nc = c\nd = d\n[capacity]\nd = 25000\n");
  std::filesystem::copy_file(built_program("command"), machine.path("c/COMMAND.COM"));
  const std::string first(9000, 'a');
  machine.write_file("d/A.TXT", first);
  machine.write_file("d/B.TXT", std::string(9000, 'b'));
  machine.write_file("d/OLD.TXT", "old");
  for (const char* tail : {"/ccopy /b d:a.txt+d:b.txt", "/ccopy /b d:a.txt+d:b.txt d:old.txt"}) {
    const ProgramRun run = run_on_machine(machine.path("c/COMMAND.COM"), tail, machine.directory());
    EXPECT_TRUE(
        run.standard_output.ends_with("Insufficient disk space\r\n        0 file(s) copied\r\n"))
        << tail << ": " << run.standard_output;
    EXPECT_TRUE(machine.read_file("d/A.TXT") == first) << tail;
    EXPECT_EQ(machine.read_file("d/OLD.TXT"), "old") << tail;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EightDotThreeNames, CommandLinesBatchLine,
    testing::Values(
        LineCase{"echo x>12345678AAAAABBBB.BAT\r\ndir /b *.bat\r\ntype 12345678.BAT\r\n"
                 "if exist 12345678.BAT echo exists",
                 "12345678.BAT\r\nT.BAT\r\nx\r\nexists\r\n", "12345678.BAT", "x\r\n"},
        LineCase{"md LONGDIRECTORY\r\ncd longdire\r\ncd", "C:\\LONGDIRE\r\n", nullptr, nullptr},
        LineCase{"copy in.txt LONGERNAME.TXTX > nul\r\ntype longerna.txt", "y\r\n", "LONGERNA.TXT",
                 "y\r\n"},
        LineCase{"ren in.txt RENAMEDFILE.TEXT\r\ntype renamedf.tex", "y\r\n", "RENAMEDF.TEX",
                 "y\r\n"},
        // A character DOS forbids counts only within what the cut keeps.
        LineCase{"echo x>ABCDEFGH[1].TXT\r\ntype abcdefgh.txt", "x\r\n", nullptr, nullptr},
        LineCase{"echo x>AB[1].TXT", "File creation error\r\n", nullptr, nullptr}));

TEST_F(CommandLinesBatchLine, ALineLongerThan127CharactersIsCut) {
  // "echo " and 122 characters are 127; the rest of the line is not read.
  const std::string kept(122, 'k');
  EXPECT_EQ(run_batch("echo " + kept + "cut off  ").standard_output, kept + "\r\n");
}

TEST_F(CommandLinesBatchLine, ABootStartsFromADosEnvironmentAndAProgramFromTheHostKeepsItsOwn) {
  machine_.write_file("c/AUTOEXEC.BAT",
                      "@echo off\r\npath\r\nset\r\nc:\\hostvars\r\npath %PATH%;C:\\QV\r\n"
                      "set QV_D=C\r\n");
  // A program of the machine that shows what the host's own variables became.
  machine_.write_program("c/HOSTVARS.COM",
                         "#!/bin/sh\nprintf 'TZ=%s HOST_ONLY=%s\\r\\n' \"$TZ\" \"$HOST_ONLY\"\n");
  const dos::test_support::VariableChanges host = {{"COMSPEC", "C:\\COMMAND.COM"},
                                                   {"PATH", "/usr/bin:/bin"},
                                                   {"HOST_ONLY", "x"},
                                                   {"TZ", "UTC+05"}};
  const ProgramRun boot =
      run_on_machine(machine_.path("c/COMMAND.COM"), "/P /C set", machine_.directory(), host);
  // The time zone stays, for the machine's clock keeps the host's local time.
  EXPECT_EQ(boot.standard_output,
            "No Path\r\n"
            "COMSPEC=C:\\COMMAND.COM\r\n"
            "TZ=UTC+05 HOST_ONLY=\r\n"
            "COMSPEC=C:\\COMMAND.COM\r\n"
            "PATH=C:\\QV\r\n"
            "QV_D=C\r\n");
  const ProgramRun started =
      run_on_machine(machine_.path("c/COMMAND.COM"), "/C set", machine_.directory(), host);
  EXPECT_NE(started.standard_output.find("\r\nHOST_ONLY=x\r\n"), std::string::npos)
      << started.standard_output;
  EXPECT_NE(started.standard_output.find("PATH=/usr/bin:/bin\r\n"), std::string::npos)
      << started.standard_output;
}

}  // namespace

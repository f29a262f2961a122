// The built interpreter on temporary machines, with the command tails the installer builds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "dos/path.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "kit/pkunzip/testing/zip_test_writer.h"

namespace {

using dos::test_support::built_program;
using dos::test_support::ProgramRun;
using dos::test_support::run_on_machine;
using dos::test_support::TemporaryMachine;

constexpr std::string_view floppy_and_fixed = "[drives]\na = disks/one\nc = c\n";

// A machine with an empty floppy disk in A and drive C holding COMMAND.COM.
class CommandProgram : public testing::Test {
 protected:
  CommandProgram() : machine_(floppy_and_fixed) { install("command", "c/COMMAND.COM"); }

  void install(std::string_view program, std::string_view relative) {
    const std::filesystem::path target = machine_.path(relative);
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(built_program(program), target,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // A DOS program that is a shell script ending with exit status CODE after SCRIPT.
  void program(std::string_view relative, std::string_view script, int code = 0) {
    machine_.write_program(
        relative, "#!/bin/sh\n" + std::string(script) + "\nexit " + std::to_string(code) + "\n");
  }

  ProgramRun command(std::string_view tail,
                     std::map<std::string, std::optional<std::string>> variables = {},
                     std::string_view input = {}) {
    variables.emplace("COMSPEC", "C:\\COMMAND.COM");
    variables.emplace("PATH", std::nullopt);
    return run_on_machine(machine_.path("c/COMMAND.COM"), tail, machine_.directory(), variables,
                          input);
  }

  TemporaryMachine machine_;
};

TEST_F(CommandProgram, ADriveChangeHoldsForTheProgramThatRanIt) {
  const ProgramRun run = command("/cA:");
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(machine_.machine().current_drive(), 'A');
  EXPECT_EQ(command("/cC:").status(), 0);
  EXPECT_EQ(machine_.machine().current_drive(), 'C');
}

TEST_F(CommandProgram, AnInvalidDriveIsRefusedAndLeavesTheDriveAsItWas) {
  const ProgramRun run = command("/c Z:");
  EXPECT_EQ(run.status(), 1);
  EXPECT_EQ(run.standard_output, "Invalid drive\r\n");
  EXPECT_EQ(machine_.machine().current_drive(), 'C');
}

TEST_F(CommandProgram, RunsTheRebootUtility) {
  install("warmboot", "c/QV/BIN/WARMBOOT.COM");
  ASSERT_TRUE(machine_.machine().update_state(
      [](dos::MachineState& state) { state.current_directories['C'] = "\\QV"; }));
  const ProgramRun run = command("/cC:\\qv\\bin\\warmboot");
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.standard_output, "Restarting the DOS machine...\r\n");
  const dos::MachineState state = machine_.machine().state();
  EXPECT_EQ(state.restarts, 1u);
  EXPECT_TRUE(state.current_directories.empty());
}

TEST_F(CommandProgram, UnpacksWithTheArchiveToolOutputDiscarded) {
  install("pkunzip", "disks/one/PKUNZIP.EXE");
  ASSERT_TRUE(unzip::test_support::write_test_zip(
      machine_.path("disks/one/TBLSCAN.DVN"),
      {{"tblscanb.bat", "@echo off\r\n"}, {"tblscan.exe", "program"}}));
  std::filesystem::create_directories(machine_.path("c/QV"));
  const ProgramRun run = command("/cA:\\pkunzip -o A:\\tblscan.dvn C:\\QV > nul");
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(machine_.read_file("c/QV/TBLSCANB.BAT"), "@echo off\r\n");
  EXPECT_EQ(machine_.read_file("c/QV/TBLSCAN.EXE"), "program");
}

TEST_F(CommandProgram, PassesOnTheArchiveToolsExitCode) {
  install("pkunzip", "disks/one/PKUNZIP.EXE");
  const ProgramRun run = command("/cA:\\pkunzip -o A:\\missing.dvn C:\\QV > nul");
  EXPECT_EQ(run.status(), 9);
}

TEST_F(CommandProgram, DeletesByWildcardWithItsOutputDiscarded) {
  machine_.write_file("c/QV/tblscan.dat", "OK\r\n");
  machine_.write_file("c/QV/TBLSCANB.BAT", "");
  machine_.write_file("c/QV/DVN.DAT", "kept");
  const ProgramRun run = command("/cdel C:\\qv\\tblscan*.* > nul ");
  EXPECT_EQ(run.status(), 0);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_FALSE(machine_.exists("c/QV/tblscan.dat"));
  EXPECT_FALSE(machine_.exists("c/QV/TBLSCANB.BAT"));
  EXPECT_TRUE(machine_.exists("c/QV/DVN.DAT"));
  // Nothing left to delete: DOS says so, and only the output is discarded.
  const ProgramRun again = command("/cdel C:\\qv\\tblscan*.*");
  EXPECT_EQ(again.status(), 1);
  EXPECT_EQ(again.standard_output, "File not found\r\n");
}

struct ResultCase {
  int exit_code;
  const char* first_line;
};

class CommandProgramBatchResult : public CommandProgram, public testing::WithParamInterface<ResultCase> {};

TEST_P(CommandProgramBatchResult, WritesTheResultLineByErrorlevel) {
  program("c/QV/TBLSCAN.COM", "", GetParam().exit_code);
  machine_.write_file("c/QV/TBLSCANB.BAT",
                      "@echo off\r\n"
                      "cd \\qv\r\n"
                      "tblscan\r\n"
                      "if errorlevel 2 goto failed\r\n"
                      "if errorlevel 1 goto found\r\n"
                      "echo OK> tblscan.dat\r\n"
                      "goto end\r\n"
                      ":found\r\n"
                      "echo APPS> tblscan.dat\r\n"
                      "goto end\r\n"
                      ":failed\r\n"
                      "echo FAILED> tblscan.dat\r\n"
                      ":end\r\n\x1a"
                      "echo after the end of the file> tblscan.dat\r\n");
  const ProgramRun run = command("/cC:\\QV\\tblscanb.bat > nul");
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(machine_.read_file("c/QV/TBLSCAN.DAT"), std::string(GetParam().first_line) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(ExitCodes, CommandProgramBatchResult,
                         testing::Values(ResultCase{0, "OK"}, ResultCase{1, "APPS"},
                                         ResultCase{2, "FAILED"}, ResultCase{7, "FAILED"}));

TEST_F(CommandProgram, AConditionThatDoesNotHoldCreatesNoFile) {
  program("c/CHECK.COM", "", 0);
  machine_.write_file("c/CHECK.BAT",
                      "@echo off\r\ncheck\r\n"
                      "if not errorlevel 1 echo OK> result.dat\r\n"
                      "if errorlevel 1 echo APPS> result.dat\r\n");
  command("/cC:\\check.bat");
  EXPECT_EQ(machine_.read_file("c/RESULT.DAT"), "OK\r\n");
}

struct RedirectionCase {
  const char* tail;
  const char* file;  // relative to the machine
  const char* contents;
};

class CommandProgramOutputRedirection : public CommandProgram,
                              public testing::WithParamInterface<RedirectionCase> {};

TEST_P(CommandProgramOutputRedirection, SendsOutputWhereTheLineSays) {
  program("c/SHOW.COM", "printf 'from the program\\r\\n'");
  machine_.write_file("c/OLD.TXT", "old\r\n");
  machine_.write_file("c/IN.TXT", "y\r\n");
  machine_.write_file("c/T/A.TMP", "");
  const ProgramRun run = command(GetParam().tail);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(machine_.read_file(GetParam().file), GetParam().contents);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandProgramOutputRedirection,
    testing::Values(
        // DOS creates the file in upper case; the text before ">" is kept as it stands.
        RedirectionCase{"/cecho hello > out.txt", "c/OUT.TXT", "hello \r\n"},
        RedirectionCase{"/cecho hello>out.txt", "c/OUT.TXT", "hello\r\n"},
        RedirectionCase{"/cecho new>>old.txt", "c/OLD.TXT", "old\r\nnew\r\n"},
        RedirectionCase{"/cecho new>old.txt", "c/OLD.TXT", "new\r\n"},
        RedirectionCase{"/cshow > c:\\show.txt", "c/SHOW.TXT", "from the program\r\n"},
        RedirectionCase{"/cshow >> old.txt", "c/OLD.TXT", "old\r\nfrom the program\r\n"},
        RedirectionCase{"/cecho nothing > nul", "c/NUL", ""},
        // Keys from a file: DEL's question is answered by it.
        RedirectionCase{"/cdel C:\\T\\*.* < in.txt > log.txt", "c/LOG.TXT",
                        "All files in directory will be deleted!\r\nAre you sure (Y/N)?Y\r\n"}));

TEST_F(CommandProgram, ReturnsTheLastProgramsExitCode) {
  program("c/THREE.COM", "", 3);
  EXPECT_EQ(command("/cthree").status(), 3);
  EXPECT_EQ(command("/cver > nul").status(), 0);
}

TEST_F(CommandProgram, ABatchEndsWithItsLastProgramsExitCode) {
  machine_.write_program("c/RET.COM", "#!/bin/sh\nexit $1\n");
  machine_.write_file("c/T1.BAT", "@ret %1\r\n@echo end\r\n");
  machine_.write_file("c/T2.BAT", "@ret 0\r\n@del C:\\nothing.txt\r\n");
  machine_.write_file("c/T3.BAT", "@call t1 4\r\n@ver > nul\r\n");
  struct BatchCase {
    const char* tail;
    int status;
  };
  for (const BatchCase& batch : {BatchCase{"/ct1 3", 3}, BatchCase{"/ct1 0", 0},
                                 BatchCase{"/ct2", 0}, BatchCase{"/ct3", 4}}) {
    EXPECT_EQ(command(batch.tail).status(), batch.status) << batch.tail;
  }
}

TEST_F(CommandProgram, RunsBatchFilesWhoseLinesEndWithLineFeedsAlone) {
  machine_.write_file("c/UNIX.BAT", "@echo off\necho one\necho two\n");
  EXPECT_EQ(command("/cunix").standard_output, "one\r\ntwo\r\n");
}

TEST_F(CommandProgram, PassesOverPathEntriesOnDrivesThatCannotBeSearched) {
  machine_.machine().eject_disk('A');
  const std::map<std::string, std::optional<std::string>> path = {{"PATH", "C:\\BIN;A:\\;Z:\\"}};
  struct SearchCase {
    const char* tail;
    const char* output;
  };
  for (const SearchCase& search : {SearchCase{"/cnoprog", "Bad command or file name\r\n"},
                                   SearchCase{"/cA:noprog", "Not ready reading drive A\r\n"},
                                   SearchCase{"/cZ:noprog", "Invalid drive\r\n"}}) {
    const ProgramRun run = command(search.tail, path);
    EXPECT_EQ(run.status(), 1) << search.tail;
    EXPECT_EQ(run.standard_output, search.output) << search.tail;
  }
}

// A machine whose state cannot be stored: its state file's name is taken by a directory.
TEST_F(CommandProgram, ARestartOrStartThatIsNotRecordedFailsAndSaysWhy) {
  install("warmboot", "c/WARMBOOT.COM");
  std::filesystem::create_directories(machine_.path(".state/taken"));
  const ProgramRun reboot =
      run_on_machine(machine_.path("c/WARMBOOT.COM"), "", machine_.directory());
  EXPECT_EQ(reboot.status(), 1);
  EXPECT_EQ(reboot.standard_output, "");
  EXPECT_NE(reboot.standard_error.find("The restart was not recorded"), std::string::npos)
      << reboot.standard_error;
  const ProgramRun boot = command("/P /C echo started");
  EXPECT_EQ(boot.status(), 1);
  EXPECT_NE(boot.standard_output.find("The start was not recorded"), std::string::npos)
      << boot.standard_output;
  EXPECT_EQ(boot.standard_output.find("started"), std::string::npos) << boot.standard_output;
}

struct MessageCase {
  const char* tail;
  const char* output;
};

class CommandProgramMessage : public CommandProgram, public testing::WithParamInterface<MessageCase> {};

TEST_P(CommandProgramMessage, SaysWhatWentWrongAsDosDoes) {
  machine_.write_file("c/QV/RO.TXT", "");
  std::filesystem::permissions(machine_.path("c/QV/RO.TXT"), std::filesystem::perms::owner_read);
  const ProgramRun run = command(GetParam().tail);
  EXPECT_EQ(run.status(), 1);
  EXPECT_EQ(run.standard_output, GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CommandProgramMessage,
    testing::Values(MessageCase{"/cnoprog", "Bad command or file name\r\n"},
                    MessageCase{"/creadme.txt", "Bad command or file name\r\n"},
                    MessageCase{"/cdel C:\\nothing.txt", "File not found\r\n"},
                    MessageCase{"/ctype C:\\nothing.txt", "File not found - C:\\nothing.txt\r\n"},
                    MessageCase{"/ccd \\nowhere", "Invalid directory\r\n"},
                    MessageCase{"/cdir Z:", "Invalid drive\r\n"},
                    MessageCase{"/cmd \\qv", "Unable to create directory\r\n"},
                    MessageCase{"/cdel C:\\QV\\ro.txt", "Access denied\r\n"},
                    MessageCase{"/cecho x > C:\\QV\\RO.TXT", "Access denied\r\n"},
                    MessageCase{"/cecho x >", "Syntax error\r\n"},
                    MessageCase{"/cdel", "Required parameter missing\r\n"}));

TEST_F(CommandProgram, AnEmptyFloppyDriveIsNotReady) {
  machine_.machine().eject_disk('A');
  const ProgramRun run = command("/cA:");
  EXPECT_EQ(run.standard_output, "Not ready reading drive A\r\n");
  EXPECT_EQ(machine_.machine().current_drive(), 'C');
}

TEST_F(CommandProgram, FindsProgramsInTheCurrentDirectoryThenAlongPath) {
  program("c/TOOLS/HELLO.BAT", "");
  machine_.write_file("c/TOOLS/HELLO.BAT", "@echo batch in tools\r\n");
  program("c/TOOLS/HELLO.COM", "printf 'com in tools\\r\\n'");
  program("c/BIN/BYE.EXE", "printf 'exe in bin\\r\\n'");
  const std::map<std::string, std::optional<std::string>> path = {
      {"PATH", "C:\\NOWHERE;Z:\\;C:\\TOOLS;C:\\BIN"}};
  // .COM before .EXE before .BAT, in the first directory that has any.
  EXPECT_EQ(command("/chello", path).standard_output, "com in tools\r\n");
  EXPECT_EQ(command("/cbye", path).standard_output, "exe in bin\r\n");
  EXPECT_EQ(command("/chello.bat", path).standard_output, "batch in tools\r\n");
  program("c/HELLO.COM", "printf 'com in the current directory\\r\\n'");
  EXPECT_EQ(command("/chello", path).standard_output, "com in the current directory\r\n");
}

TEST_F(CommandProgram, RunsBatchFilesWithParametersCallAndShift) {
  machine_.write_file("c/MAIN.BAT",
                      "@echo off\r\n"
                      "set WHO=machine\r\n"
                      "echo %0 [%1] [%2] %who%\r\n"
                      "if \"%1\"==\"first\" echo first given\r\n"
                      "if exist C:\\MAIN.BAT echo main exists\r\n"
                      "if not exist C:\\NONE.BAT echo none missing\r\n"
                      "if exist C:\\T\\NUL echo directory T exists\r\n"
                      "call sub.bat one\r\n"
                      "echo back: %RESULT%\r\n"
                      "shift\r\n"
                      "echo after shift [%1]\r\n"
                      "goto LabelWithLongName\r\n"
                      "echo skipped\r\n"
                      ":labelwit\r\n"
                      "echo.\r\n"
                      "echo 100%% done\r\n"
                      "rem echo not run > rem.txt\r\n"
                      "goto nowhere\r\n"
                      "echo not reached\r\n");
  machine_.write_file("c/SUB.BAT", "set RESULT=sub got %1\r\n");
  std::filesystem::create_directories(machine_.path("c/T"));
  const ProgramRun run = command("/cmain first second");
  EXPECT_EQ(run.standard_output,
            "main [first] [second] machine\r\n"
            "first given\r\n"
            "main exists\r\n"
            "none missing\r\n"
            "directory T exists\r\n"
            "back: sub got one\r\n"
            "after shift [second]\r\n"
            "\r\n"
            "100% done\r\n"
            "Label not found\r\n");
  EXPECT_FALSE(machine_.exists("c/REM.TXT"));
}

TEST_F(CommandProgram, EchoesBatchLinesWithThePromptWhileEchoIsOn) {
  machine_.write_file("c/SHOW.BAT", "echo one\r\n@echo two\r\n");
  EXPECT_EQ(command("/cshow").standard_output, "\r\nC:\\>echo one\r\none\r\ntwo\r\n");
}

TEST_F(CommandProgram, ABatchNamedWithoutCallTakesThePlaceOfTheRunningOne) {
  machine_.write_file("c/FIRST.BAT", "@echo off\r\nsecond\r\necho not reached\r\n");
  machine_.write_file("c/SECOND.BAT", "echo in second\r\n");
  EXPECT_EQ(command("/cfirst").standard_output, "in second\r\n");
}

TEST_F(CommandProgram, EndlessCallsStopWithAMessage) {
  machine_.write_file("c/LOOP.BAT", "@call loop\r\n");
  const ProgramRun run = command("/cloop");
  EXPECT_NE(run.standard_output.find("Insufficient memory"), std::string::npos);
}

TEST_F(CommandProgram, AsksBeforeDeletingEveryFile) {
  machine_.write_file("c/T/A.TMP", "");
  machine_.write_file("c/T/B.TMP", "");
  ProgramRun run = command("/cdel C:\\T", {}, "n");
  EXPECT_EQ(run.standard_output,
            "All files in directory will be deleted!\r\nAre you sure (Y/N)?N\r\n");
  EXPECT_TRUE(machine_.exists("c/T/A.TMP"));
  run = command("/cdel C:\\T\\*.*", {}, "xy");
  EXPECT_FALSE(machine_.exists("c/T/A.TMP"));
  EXPECT_FALSE(machine_.exists("c/T/B.TMP"));
  // With no keys left the interpreter ends as every program of the machine does.
  machine_.write_file("c/T/C.TMP", "");
  EXPECT_EQ(command("/cdel C:\\T\\*.*").status(), 125);
  EXPECT_TRUE(machine_.exists("c/T/C.TMP"));
}

TEST_F(CommandProgram, CopiesAndRenamesFiles) {
  machine_.write_file("c/A.TXT", "alpha");
  machine_.write_file("c/B.TXT", "beta");
  std::filesystem::create_directories(machine_.path("c/D"));
  EXPECT_EQ(command("/ccopy a.txt c.txt").standard_output, "        1 file(s) copied\r\n");
  EXPECT_EQ(machine_.read_file("c/C.TXT"), "alpha");
  EXPECT_EQ(command("/ccopy *.txt d").standard_output,
            "A.TXT\r\nB.TXT\r\nC.TXT\r\n        3 file(s) copied\r\n");
  EXPECT_EQ(machine_.read_file("c/D/B.TXT"), "beta");
  EXPECT_EQ(command("/ccopy d\\*.txt d\\*.bak").status(), 0);
  EXPECT_EQ(machine_.read_file("c/D/A.BAK"), "alpha");
  EXPECT_EQ(command("/ccopy a.txt a.txt").standard_output,
            "File cannot be copied onto itself\r\n        0 file(s) copied\r\n");
  EXPECT_EQ(command("/cren c.txt e.txt").status(), 0);
  EXPECT_TRUE(machine_.exists("c/E.TXT"));
  EXPECT_EQ(command("/cren d\\*.bak *.old").status(), 0);
  EXPECT_TRUE(machine_.exists("c/D/B.OLD"));
  EXPECT_EQ(command("/cren e.txt a.txt").standard_output,
            "Duplicate file name or file not found\r\n");
}

// A device has no contents to keep: it takes the copy as it comes, and nothing is left beside.
TEST_F(CommandProgram, CopiesOntoADevice) {
  machine_.write_file("c/A.TXT", "alpha");
  machine_.write_file("c/B.TXT", "beta");
  const std::pair<const char*, const char*> cases[] = {
      {"/ccopy a.txt con", "alpha        1 file(s) copied\r\n"},
      {"/ccopy a.txt nul", "        1 file(s) copied\r\n"},
      // Files that a wildcard joins into one are joined as text, as with "+".
      {"/ccopy *.txt con", "A.TXT\r\nalphaB.TXT\r\nbeta\x1a        1 file(s) copied\r\n"},
      {"/ccopy a.txt+b.txt con", "a.txt\r\nalphab.txt\r\nbeta\x1a        1 file(s) copied\r\n"},
  };
  for (const auto& [tail, output] : cases) {
    const ProgramRun run = command(tail);
    EXPECT_EQ(run.status(), 0) << tail;
    EXPECT_EQ(run.standard_output, output) << tail;
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(machine_.path("c"))) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "B.TXT", "COMMAND.COM"}));
}

TEST(CommandProgramCopyOntoItself, IsRefusedThroughAnotherDriveOrAHostLinkWithNothingChanged) {
  // Drive D is the same host directory as C.
  TemporaryMachine machine("[drives]\nc = c\nd = c\n");
  std::filesystem::copy_file(built_program("command"), machine.path("c/COMMAND.COM"));
  machine.write_file("c/A.TXT", "alpha");
  std::filesystem::create_symlink("A.TXT", machine.path("c/LINK.TXT"));
  for (const char* tail : {"/ccopy a.txt d:a.txt", "/ccopy d:\\a.txt c:\\", "/ccopy a.txt link.txt",
                           "/ccopy link.txt a.txt"}) {
    const ProgramRun run = run_on_machine(machine.path("c/COMMAND.COM"), tail, machine.directory());
    EXPECT_EQ(run.status(), 1) << tail;
    EXPECT_EQ(run.standard_output,
              "File cannot be copied onto itself\r\n        0 file(s) copied\r\n")
        << tail;
    EXPECT_EQ(machine.read_file("c/A.TXT"), "alpha") << tail;
  }
}

TEST_F(CommandProgram, ACopyThatDoesNotFitLeavesNothingBehind) {
  TemporaryMachine small("[drives]\nc = c\n[capacity]\nc = 10000\n");
  std::filesystem::copy_file(built_program("command"), small.path("c/COMMAND.COM"));
  small.write_file("c/BIG.DAT", std::string(6000, 'x'));
  const ProgramRun run =
      run_on_machine(small.path("c/COMMAND.COM"), "/ccopy big.dat copy.dat", small.directory());
  EXPECT_EQ(run.status(), 1);
  EXPECT_NE(run.standard_output.find("Insufficient disk space"), std::string::npos);
  EXPECT_FALSE(small.exists("c/COPY.DAT"));
}

// COPY onto an existing file of a drive that fills during the copy, of one file or of several
// joined: the old file stays whole, and nothing else is left on the drive. (COPY with + and
// MOVE are held to the same by JoinTest and MoveAcrossDrivesTest.)
TEST(CommandProgramCopyOntoAFile, ADiskThatFillsDuringTheCopyKeepsTheOldFile) {
  struct Case {
    std::string_view tail;
    std::string_view target;
  };
  for (const Case& copy : {Case{"/ccopy d:big.dat d:old.dat", "d/OLD.DAT"},
                           Case{"/ccopy d:*.dat d:all.txt", "d/ALL.TXT"}}) {
    // 7001 bytes of 9000 are taken: the big file fits neither beside the old one nor in its
    // place.
    TemporaryMachine machine("[drives]\nc = c\nd = d\n[capacity]\nd = 9000\n");
    std::filesystem::copy_file(built_program("command"), machine.path("c/COMMAND.COM"));
    const std::string old(1000, 'o');
    machine.write_file("d/OLD.DAT", old);
    machine.write_file("d/ALL.TXT", old);
    machine.write_file("d/BIG.DAT", std::string(5000, 'b'));
    machine.write_file("d/SMALL.DAT", "s");
    const ProgramRun run =
        run_on_machine(machine.path("c/COMMAND.COM"), copy.tail, machine.directory());
    EXPECT_EQ(run.status(), 1) << copy.tail << ": " << run.standard_output;
    EXPECT_TRUE(machine.read_file(copy.target) == old) << copy.tail;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(machine.path("d"))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ALL.TXT", "BIG.DAT", "OLD.DAT", "SMALL.DAT"}))
        << copy.tail;
  }
}

TEST_F(CommandProgram, ChangesDirectoriesWithoutChangingTheDrive) {
  std::filesystem::create_directories(machine_.path("disks/one/SUB"));
  std::filesystem::create_directories(machine_.path("c/QV/BIN"));
  EXPECT_EQ(command("/ccd A:\\sub").status(), 0);
  EXPECT_EQ(machine_.machine().current_drive(), 'C');
  EXPECT_EQ(command("/ccd a:").standard_output, "A:\\SUB\r\n");
  EXPECT_EQ(command("/ccd \\qv\\bin").status(), 0);
  EXPECT_EQ(command("/ccd..").status(), 0);
  EXPECT_EQ(command("/ccd").standard_output, "C:\\QV\r\n");
  EXPECT_EQ(command("/crd \\qv").standard_output,
            "Attempt to remove current directory - C:\\QV\r\n");
  EXPECT_EQ(command("/ccd \\").status(), 0);
  EXPECT_EQ(command("/crd \\qv").standard_output,
            "Invalid path, not directory,\r\nor directory not empty\r\n");
  EXPECT_EQ(command("/crd qv\\bin").status(), 0);
  EXPECT_FALSE(machine_.exists("c/QV/BIN"));
}

TEST_F(CommandProgram, SetChangesTheEnvironmentOfLaterPrograms) {
  program("c/SHOWENV.COM", "printf '%s\\r\\n' \"$QV_D\"");
  machine_.write_file("c/GO.BAT", "@set qv_d=C\r\n@showenv\r\n");
  EXPECT_EQ(command("/cgo").standard_output, "C\r\n");
}

TEST_F(CommandProgram, BootsFromAutoexecWithP) {
  machine_.write_file("c/AUTOEXEC.BAT", "@echo off\r\nset QV_D=C\r\npath C:\\QV\\BIN\r\n");
  ASSERT_TRUE(machine_.machine().update_state([](dos::MachineState& state) {
    state.current_drive = 'A';
    state.current_directories['C'] = "\\QV";
  }));
  std::filesystem::create_directories(machine_.path("c/QV"));
  program("c/QV/BIN/SHOWENV.COM", "printf '%s %s\\r\\n' \"$QV_D\" \"$PATH\"");
  const ProgramRun run = command("/P /C showenv");
  EXPECT_EQ(run.standard_output, "C C:\\QV\\BIN\r\n");
  EXPECT_EQ(machine_.machine().current_drive(), 'C');
  EXPECT_EQ(dos::current_directory(machine_.machine(), 'C'), "C:\\");
}

}  // namespace

// The script commands run on temporary machines through the script probe, with a stand-in
// command interpreter that records its command tails, and once with the kit's own command
// interpreter and archive tool; read back from the transcript and the files left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/script/testing/script_probe_run.h"
#include "kit/pkunzip/testing/zip_test_writer.h"

namespace install {
namespace {

namespace fs = std::filesystem;

using test_support::ever_shown;
using test_support::lower_panel;
using test_support::ScriptMachine;
using test_support::Transcript;
using test_support::upper_panel;
using Lines = std::vector<std::string>;

class ScriptRunnerRun : public ::testing::Test {
 protected:
  void set_exit_code(int code) {
    machine.files().write_file("exit_code", std::to_string(code) + "\n");
  }
  // The lower panel on the screen of the end, under the probe's outcome.
  Lines final_lower_panel() const {
    const Transcript shown = machine.transcript();
    return shown.screens.empty() ? Lines{} : lower_panel(shown.screens.back());
  }
  std::size_t tone_count() const {
    std::size_t tones = 0;
    for (const std::string& event : machine.transcript().events) {
      if (event == "@ sound 50-500") ++tones;
    }
    return tones;
  }

  ScriptMachine machine;
};

TEST_F(ScriptRunnerRun, AScriptEndingWithQuitCompletesWithoutAReport) {
  machine.write_script("m %d%qv\r\nh %d%qv\r\nq\r\n");
  ASSERT_EQ(machine.run("").exit_status, 0);
  EXPECT_EQ(final_lower_panel(),
            (Lines{"   Make Dir    C:\\QV", "   cHange Dir  C:\\QV", "   Quit", "", "", ""}));
  EXPECT_EQ(machine.outcome(),
            (Lines{"outcome quit 1 incomplete 0 pending 0", "path A:\\INSTALL.CMD dir C:\\QV"}));
  EXPECT_EQ(tone_count(), 0u);
}

TEST_F(ScriptRunnerRun, AScriptThatRunsOutOfLinesReportsItsLastLineAndStops) {
  machine.write_script("m %d%qv\r\nh %d%qv\r\n");
  ASSERT_EQ(machine.run("{Esc}").exit_status, 1);
  const Transcript shown = machine.transcript();
  ASSERT_EQ(shown.screens.size(), 2u);
  EXPECT_EQ(lower_panel(shown.screens[0]),
            (Lines{"   Make Dir    C:\\QV", "   cHange Dir  C:\\QV", "   Error in Line 2",
                   "   O: H S: C:\\QV", "   D:  P:", ""}));
  EXPECT_EQ(tone_count(), 1u);
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 1 pending 0");
}

TEST_F(ScriptRunnerRun, TheFirstLetterSelectsTheCommandAndOthersAreInvalid) {
  machine.files().write_file("disks/one/A.DAT", "a");
  machine.write_script(
      "cpy %s%a.dat %d%a.dat\r\ncopy %s%a.dat %d%b.dat\r\nxcopy foo\r\nquit now\r\n");
  ASSERT_EQ(machine.run("").exit_status, 0);
  EXPECT_EQ(final_lower_panel(), (Lines{"   Copy        A:\\A.DAT C:\\A.DAT",
                                        "   Copy        A:\\A.DAT C:\\B.DAT", "   Unknown     FOO",
                                        "   Invalid Command in Line 3", "   Quit        NOW", ""}));
  EXPECT_EQ(machine.files().read_file("c/A.DAT"), "a");
  EXPECT_EQ(machine.files().read_file("c/B.DAT"), "a");
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 0 pending 0");
}

TEST_F(ScriptRunnerRun, DirectoriesThatFailAreReportedAndTheRunGoesOn) {
  machine.write_script("m %d%qv\r\nm %d%qv\r\nh %d%none\r\nh %d%qv\r\nz\r\nq\r\n");
  ASSERT_EQ(machine.run("").exit_status, 0);
  EXPECT_EQ(final_lower_panel(),
            (Lines{"   cHange Dir  C:\\NONE", "   Unable to change directory C:\\NONE",
                   "   cHange Dir  C:\\QV", "   Compress", "   Quit", ""}));
  machine.write_script("m %d%qv\r\nq\r\n");
  ASSERT_EQ(machine.run("").exit_status, 0);
  EXPECT_EQ(final_lower_panel(),
            (Lines{"   Make Dir    C:\\QV", "   Unable to create directory C:\\QV", "   Quit", "",
                   "", ""}));
  EXPECT_EQ(machine.outcome()[1], "path A:\\INSTALL.CMD dir C:\\QV");
}

TEST_F(ScriptRunnerRun, DeleteRemovesAFileAndAFailedDeleteStops) {
  machine.files().write_file("c/OLD.DAT", "old");
  machine.write_script("d %d%old.dat\r\nd %d%old.dat\r\nq\r\n");
  ASSERT_EQ(machine.run("{Enter}").exit_status, 1);
  EXPECT_FALSE(machine.files().exists("c/OLD.DAT"));
  const Transcript shown = machine.transcript();
  ASSERT_EQ(shown.screens.size(), 2u);
  EXPECT_EQ(lower_panel(shown.screens[0]),
            (Lines{"   Could not delete file C:\\OLD.DAT", "   INSTALL halting...",
                   "   Error in Line 2", "   O: D S: C:\\OLD.DAT", "   D:  P:", ""}));
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 1 pending 0");
}

TEST_F(ScriptRunnerRun, UncompressBuildsItsCommandTailForTheDebugLetter) {
  machine.write_script("u %s%files.dvn %d%qv\r\nu %s%more.dvn %d%qv -o -d\r\nq\r\n");
  ASSERT_EQ(machine.run("").exit_status, 0);
  EXPECT_EQ(machine.tails(), (Lines{"/cC:\\qv\\pkunzip  A:\\FILES.DVN C:\\QV > nul",
                                    "/cC:\\qv\\pkunzip -O -D A:\\MORE.DVN C:\\QV > nul"}));
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 0 pending 0");

  // X lists the script first, then shows each command and waits for Enter or Esc; either
  // goes on.
  ASSERT_EQ(machine.run("abcy{Esc}{Enter}", 'X').exit_status, 0);
  EXPECT_EQ(machine.tails(), (Lines{"/cC:\\qv\\pkunzip  A:\\FILES.DVN C:\\QV > dvn.log",
                                    "/cC:\\qv\\pkunzip -O -D A:\\MORE.DVN C:\\QV > dvn.log"}));
  const Transcript shown = machine.transcript();
  ASSERT_EQ(shown.screens.size(), 7u);
  EXPECT_EQ(lower_panel(shown.screens[4]),
            (Lines{"   Uncompress  A:\\FILES.DVN C:\\QV", "   Executing =",
                   "   /cC:\\qv\\pkunzip  A:\\FILES.DVN C:\\QV > dvn.log", "", "", ""}));
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 0 pending 0");
}

TEST_F(ScriptRunnerRun, AnArchiveToolThatFailsStopsTheRun) {
  set_exit_code(9);
  machine.write_script("u a b\r\nq\r\n");
  ASSERT_EQ(machine.run("{Enter}").exit_status, 1);
  const Transcript shown = machine.transcript();
  ASSERT_EQ(shown.screens.size(), 2u);
  EXPECT_EQ(lower_panel(shown.screens[0]),
            (Lines{"   Error 0:9", "   Unable to perform command /cC:\\qv\\pkunzip  A B > nul",
                   "   Error in Line 1", "   O: U S: A", "   D: B P:", ""}));
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 1 pending 0");

  // No interpreter at all: the host error, and exit code word 0.
  ASSERT_EQ(
      machine.run("{Enter}", ' ', "A:\\INSTALL.CMD", {{"COMSPEC", "C:\\NONE.COM"}}).exit_status, 1);
  EXPECT_EQ(lower_panel(machine.transcript().screens.at(0)).at(0), "   Error 2:0");
}

TEST_F(ScriptRunnerRun, ExecutePassesTwoWords) {
  machine.write_script("e %d%qv\\bin\\prog one two three\r\ne dir\r\nq\r\n");
  ASSERT_EQ(machine.run("").exit_status, 0);
  EXPECT_EQ(machine.tails(), (Lines{"/cC:\\QV\\BIN\\PROG ONE", "/cDIR "}));
  EXPECT_EQ(final_lower_panel(), (Lines{"   Execute     C:\\QV\\BIN\\PROG ONE",
                                        "   Execute     DIR", "   Quit", "", "", ""}));
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 0 pending 0");
}

// A program that fails stops the run: the lines after it (here the Quit) may rely on it.
TEST_F(ScriptRunnerRun, AnExecuteThatFailsStopsTheRun) {
  for (const int exit_code : {1, 3, 255}) {
    SCOPED_TRACE(exit_code);
    set_exit_code(exit_code);
    machine.write_script("e %d%qv\\bin\\prog one\r\nm %d%after\r\nq\r\n");
    ASSERT_EQ(machine.run("{Enter}").exit_status, 1);
    const Transcript shown = machine.transcript();
    ASSERT_EQ(shown.screens.size(), 2u);
    EXPECT_EQ(lower_panel(shown.screens[0]),
              (Lines{"   Execute     C:\\QV\\BIN\\PROG ONE", "   Execute Failed... INSTALL Halting",
                     "   Error in Line 1", "   O: E S: C:\\QV\\BIN\\PROG", "   D: ONE P:", ""}));
    EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 1 pending 0");
    EXPECT_FALSE(machine.files().exists("c/AFTER"));
  }
}

// The screen comes back as it was before the program, with the failure written after it.
TEST_F(ScriptRunnerRun, AnInterpreterThatDoesNotStartStopsExecuteVisibly) {
  machine.write_script("e %d%qv\\bin\\prog one\r\nq\r\n");
  ASSERT_EQ(
      machine.run("{Enter}", ' ', "A:\\INSTALL.CMD", {{"COMSPEC", "C:\\NONE.COM"}}).exit_status, 1);
  const Transcript shown = machine.transcript();
  ASSERT_EQ(shown.screens.size(), 2u);
  EXPECT_EQ(lower_panel(shown.screens[0]),
            (Lines{"   Execute     C:\\QV\\BIN\\PROG ONE",
                   "   Unable to perform command C:\\QV\\BIN\\PROG", "   Error in Line 1",
                   "   O: E S: C:\\QV\\BIN\\PROG", "   D: ONE P:", ""}));
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 1 pending 0");
}

TEST_F(ScriptRunnerRun, ALoadLineWhoseDiskIsInHandsOverAtOnce) {
  machine.write_script("l qv-disk-1 %s%second.cmd\r\nm %d%never\r\n");
  machine.write_script("bad\r\nq\r\n", "SECOND.CMD");
  ASSERT_EQ(machine.run("").exit_status, 0);
  EXPECT_FALSE(machine.files().exists("c/NEVER"));
  EXPECT_EQ(tone_count(), 0u);
  // Line numbers start again in the next script.
  EXPECT_EQ(final_lower_panel(),
            (Lines{"   Unknown", "   Invalid Command in Line 1", "   Quit", "", "", ""}));
  EXPECT_EQ(machine.outcome(),
            (Lines{"outcome quit 1 incomplete 0 pending 0", "path A:\\SECOND.CMD dir C:\\"}));
}

TEST_F(ScriptRunnerRun, TheDiskPromptAsksUntilTheLabelMatches) {
  machine.write_script("l qv-disk-2 %s%next.cmd\r\n");
  machine.write_script("q\r\n", "NEXT.CMD", "two");
  ASSERT_EQ(machine.run("{Enter}{swap A}{Enter}").exit_status, 0);
  const Transcript shown = machine.transcript();
  ASSERT_EQ(shown.screens.size(), 3u);
  const Lines first_prompt{"",
                           "",
                           "   Disk in drive A is [ QV-DISK-1 ]",
                           "   Enter disk labeled [ QV-DISK-2 ]",
                           "   Then press Enter to continue, Esc to Quit...",
                           "",
                           ""};
  EXPECT_EQ(upper_panel(shown.screens[0]), first_prompt);
  EXPECT_EQ(upper_panel(shown.screens[1]), first_prompt);
  EXPECT_EQ(tone_count(), 2u);
  EXPECT_EQ(final_lower_panel(), (Lines{"   Quit", "", "", "", "", ""}));
  EXPECT_EQ(machine.outcome(),
            (Lines{"outcome quit 1 incomplete 0 pending 0", "path A:\\NEXT.CMD dir C:\\"}));
}

// "None" stands for a disk without a label and never equals an upper-case word.
TEST_F(ScriptRunnerRun, EscAtTheDiskPromptEndsWithoutAReport) {
  fs::remove(machine.files().path("disks/two/.label"));
  machine.write_script("l none %s%next.cmd\r\n");
  ASSERT_EQ(machine.run("{swap A}{Enter}{Esc}").exit_status, 0);
  const Transcript shown = machine.transcript();
  EXPECT_TRUE(ever_shown(shown, "   Disk in drive A is [ None ]"));
  EXPECT_TRUE(ever_shown(shown, "   Enter disk labeled [ NONE ]"));
  EXPECT_FALSE(ever_shown(shown, "   Error in Line 1"));
  EXPECT_EQ(machine.outcome(),
            (Lines{"outcome quit 1 incomplete 1 pending 0", "path A:\\INSTALL.CMD dir C:\\"}));
}

TEST_F(ScriptRunnerRun, ALoadLineWithoutAScriptPathIsAnError) {
  machine.write_script("l qv-disk-1\r\nq\r\n");
  ASSERT_EQ(machine.run("{Enter}").exit_status, 1);
  const Transcript shown = machine.transcript();
  ASSERT_EQ(shown.screens.size(), 2u);
  // The report that follows scrolls the line "   Error in line 1 of A:\\INSTALL.CMD" away.
  EXPECT_EQ(lower_panel(shown.screens[0]),
            (Lines{"   O: L S: QV-DISK-1", "   D:  P:", "   Error in Line 1",
                   "   O: L S: QV-DISK-1", "   D:  P:", ""}));
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 1 pending 0");
}

// A Load back to a script of this chain would run it again and again without reading a key.
TEST_F(ScriptRunnerRun, ALoadBackToAScriptOfThisRunHalts) {
  struct Case {
    const char* first;
    const char* second;  // on disk two; empty for none
    const char* keys;
    const char* looped;  // the path the message names
  };
  const Case cases[] = {
      {"l qv-disk-1 %s%install.cmd\r\n", "", "x", "A:\\INSTALL.CMD"},
      {"l qv-disk-1 a:\\.\\install.cmd\r\n", "", "x", "A:\\.\\INSTALL.CMD"},  // the same file
      {"l qv-disk-2 %s%two.cmd\r\n", "l qv-disk-1 %s%install.cmd\r\n",
       "{swap A}{Enter}{swap A}{Enter}x", "A:\\INSTALL.CMD"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.first);
    machine.write_script(test.first);
    if (*test.second != '\0') machine.write_script(test.second, "TWO.CMD", "two");
    fs::remove(machine.files().directory() / ".state");  // disk one in drive A again
    const auto halted = machine.run(test.keys);
    EXPECT_EQ(halted.exit_status, 1) << halted.standard_error;
    const Transcript shown = machine.transcript();
    EXPECT_TRUE(ever_shown(shown, std::string("   Script ") + test.looped + " Loaded Again..."));
    EXPECT_TRUE(ever_shown(shown, "   INSTALL Halting... Press Any Key..."));
  }

  // Another script on the same disk, or the same name on another disk, is no loop.
  machine.write_script("l qv-disk-1 %s%next.cmd\r\n");
  machine.write_script("l qv-disk-2 %s%next.cmd\r\n", "NEXT.CMD");
  machine.write_script("q\r\n", "NEXT.CMD", "two");
  fs::remove(machine.files().directory() / ".state");
  ASSERT_EQ(machine.run("{swap A}{Enter}").exit_status, 0);
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 0 pending 0");
}

// Distribution disks are often write-protected: their files are copied all the same.
TEST_F(ScriptRunnerRun, ACopyLineCopiesAReadOnlyFile) {
  machine.files().write_file("disks/one/README.TXT", "read me");
  fs::permissions(machine.files().path("disks/one/README.TXT"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  machine.write_script("c %s%readme.txt %d%readme.txt\r\nq\r\n");
  ASSERT_EQ(machine.run("").exit_status, 0);
  EXPECT_EQ(machine.files().read_file("c/README.TXT"), "read me");
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 0 pending 0");
}

// Copying a file onto itself would empty it: the copy fails and the file keeps its bytes.
TEST(ScriptRunnerRunCopy, ACopyOntoTheSourceUnderAnotherNameFails) {
  ScriptMachine machine("[drives]\na = disks/one\nc = c\nd = c\n");
  machine.files().write_file("c/QV/a.dat", "keep these bytes");
  fs::create_symlink("a.dat", machine.files().path("c/QV/LINK.DAT"));
  for (const char* copy : {"c a.dat c:\\qv\\A.DAT", "c c:\\qv\\a.dat d:\\qv\\a.dat",
                           "c c:\\qv\\link.dat c:\\qv\\a.dat", "c c:\\qv\\a.dat c:\\qv\\a.dat"}) {
    machine.files().write_file("disks/one/INSTALL.CMD",
                               "h c:\\qv\r\n" + std::string(copy) + "\r\nq\r\n");
    ASSERT_EQ(machine.run("{Enter}").exit_status, 1) << copy;
    EXPECT_TRUE(ever_shown(machine.transcript(), "   Copy Failed... INSTALL Halting")) << copy;
    EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 1 pending 0") << copy;
    EXPECT_EQ(machine.files().read_file("c/QV/a.dat"), "keep these bytes") << copy;
  }
}

// The kit's command interpreter passes back the exit status of the program its /C line ran,
// so a program that fails stops the run.
TEST(ScriptRunnerRunKit, AProgramThatFailsUnderTheRealInterpreterStopsTheRun) {
  ScriptMachine machine;
  fs::copy_file(dos::test_support::built_program("command"), machine.files().path("c/COMMAND.COM"),
                fs::copy_options::overwrite_existing);
  machine.files().write_program("c/FAILS.COM", "#!/bin/sh\nexit 3\n");
  machine.files().write_program("c/WORKS.COM", "#!/bin/sh\nexit 0\n");
  machine.files().write_file("disks/one/INSTALL.CMD",
                             "e c:\\works.com\r\ne c:\\fails.com\r\nm %d%after\r\nq\r\n");
  const auto run = machine.run("{Enter}");
  EXPECT_EQ(run.exit_status, 1) << run.standard_error;
  EXPECT_TRUE(ever_shown(machine.transcript(), "   Execute Failed... INSTALL Halting"));
  EXPECT_TRUE(ever_shown(machine.transcript(), "   Error in Line 2"));
  EXPECT_FALSE(machine.files().exists("c/AFTER"));
}

// The kit's command interpreter and archive tool, as a distribution runs them.
TEST(ScriptRunnerRunKit, AnUncompressLineUnpacksThroughTheRealInterpreterAndTool) {
  ScriptMachine machine;
  fs::create_directories(machine.files().path("c/QV"));
  fs::copy_file(dos::test_support::built_program("command"), machine.files().path("c/COMMAND.COM"),
                fs::copy_options::overwrite_existing);
  fs::copy_file(dos::test_support::built_program("pkunzip"),
                machine.files().path("c/QV/PKUNZIP.EXE"));
  ASSERT_TRUE(unzip::test_support::write_test_zip(
      machine.files().path("disks/one/FILES.DVN"),
      {{"readme.txt", "read me\r\n"}, {"bin/", ""}, {"bin/warmboot.com", "boot"}}));
  machine.files().write_file("disks/one/INSTALL.CMD", "u %s%files.dvn %d%qv -d\r\nq\r\n");
  const auto run = machine.run("xyz{Enter}", 'X');
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 0 pending 0");
  EXPECT_EQ(machine.files().read_file("c/QV/README.TXT"), "read me\r\n");
  EXPECT_EQ(machine.files().read_file("c/QV/BIN/WARMBOOT.COM"), "boot");
  // With X the tool's screen output goes to dvn.log in the current directory.
  EXPECT_NE(machine.files().read_file("c/DVN.LOG").find("WARMBOOT.COM"), std::string::npos);
}

}  // namespace
}  // namespace install

// The script loader, the debug listing and freeing, run on temporary machines through the
// script probe and read back from its transcript.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/script/testing/script_probe_run.h"

namespace install {
namespace {

using test_support::ever_shown;
using test_support::lower_panel;
using test_support::ScriptMachine;
using test_support::Transcript;
using test_support::upper_panel;
using Lines = std::vector<std::string>;

std::string repeated_lines(std::string_view line, int count) {
  std::string lines;
  for (int index = 0; index < count; ++index) lines += std::string(line) + "\r\n";
  return lines;
}

class ScriptLoaderRun : public ::testing::Test {
 protected:
  ScriptMachine machine;
};

TEST_F(ScriptLoaderRun, DebugLetterZeroEchoesEveryFileLineAndTracesEveryCommand) {
  machine.write_script("u %s%a.zip %d%qv ; the programs\r\n; a remark\r\nq\r\n");
  const auto run = machine.run("{Enter}", '0');
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript shown = machine.transcript();
  ASSERT_EQ(shown.screens.size(), 2u);  // the Uncompress command waits for a key
  EXPECT_EQ(upper_panel(shown.screens[0]), (Lines{"U A:\\A.ZIP C:\\QV", "", "Q", "", "", "", ""}));
  EXPECT_EQ(lower_panel(shown.screens[0]),
            (Lines{"   Executing O:U", "   Uncompress  A:\\A.ZIP C:\\QV",
                   "   Executing =", "   /cC:\\qv\\pkunzip  A:\\A.ZIP C:\\QV > nul", "", ""}));
  EXPECT_EQ(machine.outcome(),
            (Lines{"outcome quit 1 incomplete 0 pending 0", "path A:\\INSTALL.CMD dir C:\\"}));
}

TEST_F(ScriptLoaderRun, DebugLetterAListsEachLineThenDisposesLastFirst) {
  machine.write_script("m %d%qv\r\nz %s%one\r\nq\r\n");
  const auto run = machine.run("a{F1}c{F1}", 'A');
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript shown = machine.transcript();
  ASSERT_EQ(shown.screens.size(), 5u);  // three lines, the question, the end
  EXPECT_EQ(upper_panel(shown.screens[0]),
            (Lines{"   Dumping Script", " O: >>M<<  S: >>C:\\QV<<", " D: >><< P: >><<",
                   " Press a key...", "", "", ""}));
  // Title light cyan, O and D light green, S and P light cyan, the key request yellow.
  EXPECT_EQ(shown.screens[0].attribute_at(7, 7), "1B");
  EXPECT_EQ(shown.screens[0].attribute_at(7, 8), "1A");
  EXPECT_EQ(shown.screens[0].attribute_at(17, 8), "1B");
  EXPECT_EQ(shown.screens[0].attribute_at(7, 9), "1A");
  EXPECT_EQ(shown.screens[0].attribute_at(15, 9), "1B");
  EXPECT_EQ(shown.screens[0].attribute_at(8, 10), "1E");
  EXPECT_EQ(upper_panel(shown.screens[2]),
            (Lines{" O: >>Q<<  S: >><<", " D: >><< P: >><<", " Press a key...", "", "", "", ""}));
  EXPECT_EQ(upper_panel(shown.screens[3]), (Lines{"", "", "   Continue ? Y/N", "", "", "", ""}));
  EXPECT_EQ(lower_panel(shown.screens[4]),
            (Lines{"   Executing O:Q", "   Quit", "   Disposing", "   Disposing A:\\ONE",
                   "   Disposing C:\\QV", ""}));
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 0 pending 0");
  EXPECT_TRUE(machine.files().exists("c/QV"));
}

TEST_F(ScriptLoaderRun, NAtTheListingsQuestionStopsBeforeTheRun) {
  machine.write_script("m %d%qv\r\nq\r\n");
  ASSERT_EQ(machine.run("xyn", '2').exit_status, 0);
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 1 pending 0");
  EXPECT_FALSE(machine.files().exists("c/QV"));
}

TEST_F(ScriptLoaderRun, AnEmptyScriptListsOnlyTheTitleAndTheQuestion) {
  machine.write_script("\r\n   \r\n; nothing but remarks\r\n");
  ASSERT_EQ(machine.run("{Esc}{Enter}", 'D').exit_status, 1);
  const Transcript shown = machine.transcript();
  ASSERT_GE(shown.screens.size(), 2u);
  EXPECT_EQ(upper_panel(shown.screens[0]),
            (Lines{"   Dumping Script", "", "", "   Continue ? Y/N", "", "", ""}));
  // No line ran: the end-of-run report has nothing to show but the count.
  EXPECT_EQ(lower_panel(shown.screens[1]),
            (Lines{"   Error in Line 0", "   O:  S:", "   D:  P:", "", "", ""}));
}

TEST_F(ScriptLoaderRun, OnlyTheFirst255CharactersOfALineAndNothingAfterCtrlZ) {
  // The cut drops the word after the blanks; the next line is read whole.
  machine.write_script("z" + std::string(254, ' ') + "xyz\r\nm %d%qv\r\n\x1aq\r\n");
  ASSERT_EQ(machine.run("{Enter}").exit_status, 1);
  const Transcript shown = machine.transcript();
  EXPECT_TRUE(ever_shown(shown, "   Compress"));
  EXPECT_TRUE(ever_shown(shown, "   Error in Line 2"));
  EXPECT_TRUE(ever_shown(shown, "   O: M S: C:\\QV"));
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 1 pending 0");
}

// Each line takes a 1028-byte record of the 73728-byte heap.
TEST_F(ScriptLoaderRun, SeventyOneLinesLoadAndTheSeventySecondHalts) {
  machine.write_script(repeated_lines("z", 70) + "q\r\n");
  ASSERT_EQ(machine.run("").exit_status, 0);
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 0 pending 0");

  machine.write_script(repeated_lines("z", 71) + "q\r\n");
  const auto halted = machine.run("x");
  EXPECT_EQ(halted.exit_status, 1) << halted.standard_error;
  const Transcript shown = machine.transcript();
  ASSERT_FALSE(shown.screens.empty());
  EXPECT_EQ(upper_panel(shown.screens[0]),
            (Lines{"", "", "   Cannot allocate memory for script...",
                   "   INSTALL Halting... Press Any Key...", "", "", ""}));
}

// The copy buffer of 32768 bytes fits beside 39 line records and not beside 40.
TEST_F(ScriptLoaderRun, ACopyLineGetsItsBufferOnlyBesideAtMost39Lines) {
  machine.files().write_file("disks/one/A.DAT", "contents");
  machine.write_script("c %s%a.dat %d%a.dat\r\n" + repeated_lines("z", 37) + "q\r\n");
  ASSERT_EQ(machine.run("").exit_status, 0);
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 0 pending 0");
  EXPECT_EQ(machine.files().read_file("c/A.DAT"), "contents");

  machine.files().write_file("disks/one/B.DAT", "contents");
  machine.write_script("c %s%b.dat %d%b.dat\r\n" + repeated_lines("z", 38) + "q\r\n");
  ASSERT_EQ(machine.run("{Enter}").exit_status, 1);
  const Transcript shown = machine.transcript();
  ASSERT_FALSE(shown.screens.empty());
  EXPECT_EQ(lower_panel(shown.screens[0]),
            (Lines{"   Copy Failed... INSTALL Halting", "   Copy A:\\B.DAT C:\\B.DAT",
                   "   Error in Line 1", "   O: C S: A:\\B.DAT", "   D: C:\\B.DAT P:", ""}));
  EXPECT_EQ(machine.outcome()[0], "outcome quit 1 incomplete 1 pending 0");
  EXPECT_FALSE(machine.files().exists("c/B.DAT"));
}

TEST_F(ScriptLoaderRun, AScriptThatCannotBeOpenedHalts) {
  const auto halted = machine.run("x", ' ', "A:\\NONE.CMD");
  EXPECT_EQ(halted.exit_status, 1);
  EXPECT_TRUE(ever_shown(machine.transcript(), "   Error Reading A:\\NONE.CMD..."));
}

}  // namespace
}  // namespace install

#include "kit/mkdist/distribution_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dos/heap.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "install/control/file_helpers.h"
#include "install/control/install_script.h"
#include "kit/mkdist/autoexec_check.h"
#include "kit/mkdist/builder.h"
#include "kit/mkdist/description.h"
#include "kit/pkunzip/testing/zip_test_writer.h"

namespace mkdist {
namespace {

namespace fs = std::filesystem;
using dos::test_support::TemporaryDirectory;

constexpr std::string_view first_script =
    "M %D%QV\r\n"
    "C %S%PKUNZIP.EXE %D%QV\\PKUNZIP.EXE\r\n"
    "M %D%QV\\BIN\r\n"
    "U %S%FILES.DVN %D%QV\\BIN -o\r\n"
    "L QVDISK2 %S%DISK2.CMD\r\n";

// A small distribution that passes the check; each case below breaks one thing in it.
class Distribution {
 public:
  Distribution() {
    write("disk1/.label", "QVDISK1\n");
    write("disk1/DVN.DAT", scrambled("Quorvane ") + "\r\n" + scrambled("Site") + "\r\n");
    write("disk1/CUST.DAT", scrambled("Acme Holdings") + "\r\n");
    write("disk1/VERS.DAT", "V4.0\r\n");
    write("disk1/PKUNZIP.EXE", "tool");
    archive("disk1/TBLSCAN.DVN", {"TBLSCANB.BAT"});
    // Unpacked without their directories: the reboot utility and the program of the
    // configuration block land in C:\QV\BIN.
    archive("disk1/FILES.DVN",
            {"BIN/", "BIN/PE.EXE", "README.TXT", "WARMBOOT.EXE", "PSTARTSQ.EXE"});
    for (std::string_view name : {"INSTALL.CMD", "EMPTYDB.CMD", "UPGRADE.CMD"}) {
      write("disk1/" + std::string(name), std::string(first_script));
    }
    write("disk2/.label", "QVDISK2\n");
    write("disk2/DISK2.CMD", "C %S%NOTES.TXT %D%QV\\NOTES.TXT\r\nQ\r\n");
    write("disk2/NOTES.TXT", "notes\r\n");
  }

  void write(const std::string& relative, const std::string& contents) const {
    const fs::path file = folder_.path() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
  }
  void remove(const std::string& relative) const { fs::remove(folder_.path() / relative); }
  void archive(const std::string& relative, const std::vector<std::string>& names) const {
    std::vector<unzip::test_support::TestEntry> entries;
    for (const std::string& name : names) entries.push_back({name, name.ends_with('/') ? "" : "x"});
    ASSERT_TRUE(unzip::test_support::write_test_zip(folder_.path() / relative, entries));
  }
  // The three start scripts, all alike.
  void write_start_scripts(const std::string& contents) const {
    for (std::string_view name : {"INSTALL.CMD", "EMPTYDB.CMD", "UPGRADE.CMD"}) {
      write("disk1/" + std::string(name), contents);
    }
  }

  Problems check() const {
    const std::optional<DistributionImage> image = DistributionImage::read(folder_.path());
    EXPECT_TRUE(image);
    return image ? check_distribution(*image) : Problems{};
  }
  const fs::path& path() const { return folder_.path(); }

 private:
  TemporaryDirectory folder_{"mkdist-check"};
};

std::string listed(const Problems& problems) {
  std::string text;
  for (const Problem& problem : problems) {
    text += std::to_string(problem.disk) + " " + problem.file + ":" + std::to_string(problem.line) +
            ": " + problem.message + "\n";
  }
  return text;
}

std::string lines_of(std::size_t count, const std::string& line) {
  std::string text;
  for (std::size_t index = 0; index < count; ++index) text += line;
  return text;
}

TEST(DistributionCheckTest, ACleanDistributionHasNoProblem) {
  const Distribution distribution;
  const Problems problems = distribution.check();
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

// The most lines a script may have, from the installer's own sizes.
const std::size_t lines_that_fit =
    dos::HeapBudget::installer_bytes / install::script_line_record_bytes;
const std::size_t lines_beside_a_copy =
    (dos::HeapBudget::installer_bytes - install::copy_buffer_bytes) /
    install::script_line_record_bytes;

struct BrokenCase {
  std::string name;
  std::function<void(const Distribution&)> breakage;
  Problem expected;  // the message only has to contain the expected one
};

TEST(DistributionCheckTest, ReportsEachProblemWithItsDiskFileAndLine) {
  const std::vector<BrokenCase> cases = {
      {"a start script that cannot be opened",
       [](const Distribution& d) { d.remove("disk1/EMPTYDB.CMD"); },
       {0, "EMPTYDB.CMD", 0, "Error Reading A:\\EMPTYDB.CMD"}},
      {"a Load line to a script that its disk lacks",
       [](const Distribution& d) { d.remove("disk2/DISK2.CMD"); },
       {0, "INSTALL.CMD", 5, "DISK2.CMD, which disk2 does not hold"}},
      {"a Copy source that is not on the script's disk",
       [](const Distribution& d) { d.remove("disk2/NOTES.TXT"); },
       {1, "DISK2.CMD", 1, "copies A:\\NOTES.TXT, which is not on disk2"}},
      {"an archive that is on another disk",
       [](const Distribution& d) {
         d.write("disk1/INSTALL.CMD", std::string(first_script));
         d.write("disk2/DISK2.CMD", "U %S%FILES.DVN %D%QV\r\nQ\r\n");
       },
       {1, "DISK2.CMD", 1, "unpacks A:\\FILES.DVN, which is not on disk2"}},
      {"a Copy line that names files by a wildcard",
       [](const Distribution& d) {
         d.write("disk2/DISK2.CMD", "C %S%*.TXT %D%QV\\NOTES.TXT\r\nQ\r\n");
       },
       {1, "DISK2.CMD", 1, "the file to copy A:\\*.TXT holds a wildcard"}},
      {"a Copy line without the copy to make",
       [](const Distribution& d) { d.write("disk2/DISK2.CMD", "C %S%NOTES.TXT\r\nQ\r\n"); },
       {1, "DISK2.CMD", 1, "names no copy to make"}},
      {"a Delete line that names files by a wildcard",
       [](const Distribution& d) { d.write("disk2/DISK2.CMD", "D %D%QV\\*.OLD\r\nQ\r\n"); },
       {1, "DISK2.CMD", 1, "the file to delete C:\\QV\\*.OLD holds a wildcard"}},
      {"an Execute program that is not there under any runnable name",
       [](const Distribution& d) { d.write("disk2/DISK2.CMD", "E %S%SETUP ONE\r\nQ\r\n"); },
       {1, "DISK2.CMD", 1, "runs A:\\SETUP, which is not on disk2"}},
      {"a relative path after a change of directory",
       [](const Distribution& d) {
         d.write("disk2/SUB/NOTES.TXT", "x");
         d.write("disk2/DISK2.CMD",
                 "H %S%SUB\r\nC ..\\SUB\\NOTES.TXT C:\\N\r\nC README C:\\R\r\nQ\r\n");
       },
       {1, "DISK2.CMD", 3, "copies A:\\SUB\\README, which is not on disk2"}},
      {"a change to a directory that the disk lacks",
       [](const Distribution& d) { d.write("disk2/DISK2.CMD", "H %S%NOWHERE\r\nQ\r\n"); },
       {1, "DISK2.CMD", 1, "changes to A:\\NOWHERE, which is no directory on disk2"}},
      {"a Load label that no disk carries",
       [](const Distribution& d) { d.write("disk2/.label", "QVDISK3\n"); },
       {0, "INSTALL.CMD", 5, "no disk is labelled QVDISK2"}},
      {"a Load label that two disks carry",
       [](const Distribution& d) {
         d.write("disk3/.label", "QVDISK2\n");
         d.write("disk3/DISK2.CMD", "Q\r\n");
       },
       {0, "INSTALL.CMD", 5, "disk2 and disk3 all carry the label QVDISK2"}},
      {"a disk label in lower case",
       [](const Distribution& d) { d.write("disk2/.label", "qvdisk2\n"); },
       {1, ".label", 1, "not upper case"}},
      {"a disk label with a blank",
       [](const Distribution& d) { d.write("disk2/.label", "QV DISK2\n"); },
       {1, ".label", 1, "without blanks"}},
      {"an empty disk label",
       [](const Distribution& d) { d.write("disk2/.label", "\n"); },
       {1, ".label", 1, "the label is empty"}},
      {"a disk label longer than 11 characters",
       [](const Distribution& d) { d.write("disk2/.label", "QVDISK2LONGER\n"); },
       {1, ".label", 1, "at most 11 characters"}},
      {"a Load label longer than 11 characters",
       [](const Distribution& d) {
         d.write_start_scripts("C %S%PKUNZIP.EXE %D%QV\\PKUNZIP.EXE\r\nL qvdisk2longer X.CMD\r\n");
       },
       {0, "INSTALL.CMD", 2, "the label QVDISK2LONGER is longer than a volume label"}},
      {"a Load line without its script",
       [](const Distribution& d) { d.write_start_scripts("L QVDISK2\r\n"); },
       {0, "UPGRADE.CMD", 1, "needs a label and a script"}},
      {"a chain of Load lines that comes back",
       [](const Distribution& d) { d.write("disk2/DISK2.CMD", "L QVDISK1 %S%INSTALL.CMD\r\n"); },
       {1, "DISK2.CMD", 1, "lead back to INSTALL.CMD on disk1"}},
      {"a script that runs out without Quit or Load",
       [](const Distribution& d) {
         d.write("disk2/DISK2.CMD", "C %S%NOTES.TXT %D%QV\\NOTES.TXT\r\n; the end\r\n");
       },
       {1, "DISK2.CMD", 1, "runs out without Quit or Load"}},
      {"an empty script",
       [](const Distribution& d) { d.write("disk2/DISK2.CMD", "; nothing\r\n"); },
       {1, "DISK2.CMD", 0, "holds no command"}},
      {"lines beyond the installer's heap",
       [](const Distribution& d) {
         d.write("disk2/DISK2.CMD", lines_of(lines_that_fit, "M %D%QV\\X\r\n") + "Q\r\n");
       },
       {1, "DISK2.CMD", static_cast<int>(lines_that_fit + 1),
        "1028 bytes each of the installer's heap of 73728 bytes, which holds 71 (1 too many): it "
        "halts at this line with \"Cannot allocate memory for script...\"; split the script: end "
        "it with a Load line to a second script"}},
      {"lines that leave no room for the copy buffer",
       [](const Distribution& d) {
         d.write("disk2/DISK2.CMD", "C %S%NOTES.TXT %D%QV\\NOTES.TXT\r\n" +
                                        lines_of(lines_beside_a_copy - 1, "M %D%QV\\X\r\n") +
                                        "Q\r\n");
       },
       {1, "DISK2.CMD", 1,
        "too few for the 32768-byte buffer of this Copy line, which fits beside 39 lines (1 too "
        "many): the copy fails; split the script: end it with a Load line"}},
      {"a file name that is not 8.3",
       [](const Distribution& d) { d.write("disk2/LONGNAME1.TXT", "x"); },
       {1, "LONGNAME1.TXT", 0, "not an 8.3 DOS name"}},
      {"a directory name that is not 8.3",
       [](const Distribution& d) { d.write("disk2/QV.DATA.OLD/A", "x"); },
       {1, "QV.DATA.OLD", 0, "not an 8.3 DOS name"}},
      {"an archive entry that is not 8.3",
       [](const Distribution& d) { d.archive("disk1/FILES.DVN", {"BIN/PROGRAMME.EXE"}); },
       {0, "FILES.DVN", 0, "BIN/PROGRAMME.EXE\" is not a path of 8.3 names"}},
      {"an archive that the archive tool cannot read",
       [](const Distribution& d) { d.write("disk1/FILES.DVN", "not a zip"); },
       {0, "FILES.DVN", 0, "not a ZIP archive"}},
      {"no archive tool in the first disk's root",
       [](const Distribution& d) { d.remove("disk1/PKUNZIP.EXE"); },
       {0, "PKUNZIP.EXE", 0, "missing from the root"}},
      {"no check-applications archive in the first disk's root",
       [](const Distribution& d) { d.remove("disk1/TBLSCAN.DVN"); },
       {0, "TBLSCAN.DVN", 0, "missing from the root"}},
      {"an Uncompress line before the archive tool is copied",
       [](const Distribution& d) {
         d.write_start_scripts(
             "M %D%QV\r\nU %S%FILES.DVN %D%QV\r\nC %S%PKUNZIP.EXE %D%QV\\PKUNZIP.EXE\r\nQ\r\n");
       },
       {0, "INSTALL.CMD", 2,
        "no earlier Copy line of the installation that starts with "
        "INSTALL.CMD"}},
      {"the archive tool copied where the installer does not run it",
       [](const Distribution& d) {
         d.write_start_scripts("C %S%PKUNZIP.EXE %D%PKUNZIP.EXE\r\nU %S%FILES.DVN %D%QV\r\nQ\r\n");
       },
       {0, "EMPTYDB.CMD", 2, "puts the archive tool there"}},
      {"a title that scrambled into a CR",
       [](const Distribution& d) {
         d.write("disk1/DVN.DAT", scrambled("Caf\x86") + "\r\n" + scrambled("Site") + "\r\n");
       },
       {0, "DVN.DAT", 1, "character 4 of the text (code 134) scrambles into CR"}},
      {"a customer line that scrambled into an LF",
       [](const Distribution& d) {
         d.write("disk1/CUST.DAT", scrambled("Acme") + "\r\n" + scrambled("A\x05") + "\r\n");
       },
       {0, "CUST.DAT", 2, "character 2 of the text (code 5) scrambles into LF"}},
      {"a customer line that scrambled into a Ctrl-Z",
       [](const Distribution& d) {
         d.write("disk1/CUST.DAT", scrambled("Acme\r") + "\r\n" + scrambled("Leeds") + "\r\n");
       },
       {0, "CUST.DAT", 1, "scrambles into Ctrl-Z"}},
      {"more customer lines than the installer reads",
       [](const Distribution& d) {
         d.write("disk1/CUST.DAT", lines_of(customer_line_count + 1, scrambled("Acme") + "\r\n"));
       },
       {0, "CUST.DAT", static_cast<int>(customer_line_count + 1), "reads only the first"}},
      {"a missing data file",
       [](const Distribution& d) { d.remove("disk1/VERS.DAT"); },
       {0, "VERS.DAT", 0, "Cannot Read VERS.DAT"}},
      {"a placeholder that is neither %S% nor %D%",
       [](const Distribution& d) {
         d.write("disk2/DISK2.CMD", "C %S%NOTES.TXT %DQV\\NOTES.TXT ; %X in a comment\r\nQ\r\n");
       },
       {1, "DISK2.CMD", 1, "the \"%\" of %DQV\\NOTES.TXT starts no placeholder"}},
      {"a lone percent sign",
       [](const Distribution& d) { d.write("disk2/DISK2.CMD", "E %S%SETUP 100%\r\nQ\r\n"); },
       {1, "DISK2.CMD", 1, "the \"%\" of % starts no placeholder"}},
      {"an installation without the reboot utility",
       [](const Distribution& d) {
         d.archive("disk1/FILES.DVN", {"PSTARTSQ.EXE"});
       },
       {1, "DISK2.CMD", 2,
        "ends here without C:\\QV\\BIN\\WARMBOOT, which the closing prompt runs"}},
      {"the reboot utility deleted again",
       [](const Distribution& d) {
         d.write("disk2/DISK2.CMD",
                 "C %S%NOTES.TXT %D%QV\\NOTES.TXT\r\nD %D%QV\\BIN\\WARMBOOT.EXE\r\nQ\r\n");
       },
       {1, "DISK2.CMD", 3, "ends here without C:\\QV\\BIN\\WARMBOOT"}},
      {"an installation without the program of the configuration block",
       [](const Distribution& d) { d.archive("disk1/FILES.DVN", {"WARMBOOT.EXE"}); },
       {1, "DISK2.CMD", 2, "ends here without PSTARTSQ, which the configuration block"}},
      {"a Copy into a directory that no Make Dir makes",
       [](const Distribution& d) {
         d.write("disk2/DISK2.CMD", "C %S%NOTES.TXT %D%QV\\DOCS\\NOTES.TXT\r\nQ\r\n");
       },
       {1, "DISK2.CMD", 1, "copies into C:\\QV\\DOCS, which no Make Dir line of the installation"}},
      {"a Make Dir inside a directory that is not there",
       [](const Distribution& d) {
         d.write("disk2/DISK2.CMD",
                 "M %D%DATA\\OLD\r\nC %S%NOTES.TXT %D%DATA\\OLD\\NOTES.TXT\r\nQ\r\n");
       },
       {1, "DISK2.CMD", 2, "copies into C:\\DATA\\OLD, which no Make Dir"}},
      {"an Uncompress into a directory that no Make Dir makes",
       [](const Distribution& d) {
         d.write_start_scripts("M %D%QV\r\nC %S%PKUNZIP.EXE %D%QV\\PKUNZIP.EXE\r\n"
                               "U %S%FILES.DVN %D%QV\\BIN -o\r\nL QVDISK2 %S%DISK2.CMD\r\n");
       },
       {0, "INSTALL.CMD", 3, "unpacks into C:\\QV\\BIN, which no Make Dir"}},
      {"an Execute of a program that no script installs",
       [](const Distribution& d) {
         d.write("disk2/DISK2.CMD", "E %D%QV\\BIN\\SETUP ONE\r\nQ\r\n");
       },
       {1, "DISK2.CMD", 1,
        "runs C:\\QV\\BIN\\SETUP, which no script of the installation installs"}},
      {"a file named as a device",
       [](const Distribution& d) { d.write("disk2/DOCS/AUX.TXT", "x"); },
       {1, "DOCS\\AUX.TXT", 0, "\"AUX.TXT\" is the name of a DOS device"}},
      {"a directory named as a device",
       [](const Distribution& d) { d.write("disk2/LPT1/A", "x"); },
       {1, "LPT1", 0, "is the name of a DOS device"}},
      {"the clock device",
       [](const Distribution& d) { d.write("disk2/CLOCK$", "x"); },
       {1, "CLOCK$", 0, "is the name of a DOS device"}},
      {"files beyond the disk's medium",
       [](const Distribution& d) {
         d.write("disk1/.size", "360K\n");
         d.write("disk1/BIG.DAT", std::string(362'000, 'x'));
       },
       {0, "", 0, "bytes more than a 360K disk holds (362496)"}},
      {"a medium file that names none",
       [](const Distribution& d) { d.write("disk2/.size", "1.4M\n"); },
       {1, ".size", 1, "\"1.4M\" names no disk medium"}},
      {"a command the installer does not know",
       [](const Distribution& d) { d.write("disk2/DISK2.CMD", "X %S%NOTES.TXT\r\nQ\r\n"); },
       {1, "DISK2.CMD", 1, "knows no command X"}},
  };
  for (const BrokenCase& test : cases) {
    const Distribution distribution;
    test.breakage(distribution);
    const Problems problems = distribution.check();
    bool found = false;
    for (const Problem& problem : problems) {
      found = found || (problem.disk == test.expected.disk && problem.file == test.expected.file &&
                        problem.line == test.expected.line &&
                        problem.message.find(test.expected.message) != std::string::npos);
    }
    EXPECT_TRUE(found) << test.name << ": expected " << test.expected.file << ":"
                       << test.expected.line << " " << test.expected.message << "\ngot\n"
                       << listed(problems);
  }
}

TEST(DistributionCheckTest, HeapLimitsAreExactAtTheirBounds) {
  // As many lines as fit, and a Copy line's buffer beside as many as leave room: no problem.
  const Distribution distribution;
  distribution.write("disk2/DISK2.CMD", lines_of(lines_that_fit - 1, "M %D%QV\\X\r\n") + "Q\r\n");
  distribution.write("disk1/INSTALL.CMD", std::string(first_script) +
                                              lines_of(lines_beside_a_copy - 5, "M %D%QV\\X\r\n"));
  const Problems problems = distribution.check();
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

TEST(DistributionCheckTest, FindsFilesAsTheCommandInterpreterAndTheArchiveToolDo) {
  const Distribution distribution;
  distribution.write("disk2/SETUP.BAT", "@echo off\r\n");
  distribution.write("disk2/SUB/NOTES.TXT", "x");
  distribution.archive("disk2/MORE.ZIP", {"MORE.TXT"});
  distribution.write("disk2/DISK2.CMD",
                     "E %s%setup ONE\r\n"                   // SETUP.BAT, in any case
                     "U %S%MORE %D%QV\r\n"                  // MORE.ZIP
                     "H A:SUB\r\nC notes.txt %D%QV\\N\r\n"  // relative to the new directory
                     "H %D%QV\r\nC GONE.TXT %D%QV\\G\r\n"   // on the destination: not looked for
                     "E ECHO done\r\nQ\r\n");               // a DOS command
  const Problems problems = distribution.check();
  EXPECT_TRUE(problems.empty()) << listed(problems);
}

// The installer counts command lines ("Error in Line 2"); the file's line is where to edit.
TEST(DistributionCheckTest, NamesAScriptLineByItsFileLineAndItsCommandNumber) {
  const Distribution distribution;
  distribution.write("disk2/DISK2.CMD",
                     "; the second disk\r\n\r\nC %S%NOTES.TXT %D%QV\\NOTES.TXT\r\n"
                     "   ; a note\r\nC %S%GONE.TXT %D%QV\\GONE.TXT\r\nQ\r\n");
  const std::optional<DistributionImage> image = DistributionImage::read(distribution.path());
  ASSERT_TRUE(image);
  const Problems problems = check_distribution(*image);
  ASSERT_EQ(problems.size(), 1u) << listed(problems);
  EXPECT_EQ(problems.begin()->line, 5);
  EXPECT_EQ(problems.begin()->command, 2);
  EXPECT_TRUE(problem_text(*problems.begin(), image->disks())
                  .starts_with("disk2 (QVDISK2) DISK2.CMD line 5 (command 2): copies"))
      << problem_text(*problems.begin(), image->disks());
}

// An upgrade runs over what a fresh installation left; an installation with an empty database
// starts from an empty drive C.
TEST(DistributionCheckTest, AnUpgradeStartsFromWhatTheFreshInstallationLeft) {
  const Distribution distribution;
  const std::string over_an_installation =
      "C %S%PKUNZIP.EXE %D%QV\\PKUNZIP.EXE\r\nU %S%FILES.DVN %D%QV\\BIN -o\r\n"
      "L QVDISK2 %S%DISK2.CMD\r\n";
  distribution.write("disk1/UPGRADE.CMD", over_an_installation);
  EXPECT_TRUE(distribution.check().empty()) << listed(distribution.check());
  distribution.write("disk1/EMPTYDB.CMD", over_an_installation);
  const Problems problems = distribution.check();
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(problems.begin()->file, "EMPTYDB.CMD");
  EXPECT_NE(problems.begin()->message.find("copies into C:\\QV, which no Make Dir"),
            std::string::npos)
      << listed(problems);
}

TEST(DistributionCheckTest, AScriptThatSeveralInstallationsShareIsReportedOnce) {
  const Distribution distribution;
  distribution.write("disk2/DISK2.CMD", "C %S%GONE.TXT %D%QV\\GONE.TXT\r\nQ\r\n");
  const Problems problems = distribution.check();
  ASSERT_EQ(problems.size(), 1u) << listed(problems);
  EXPECT_EQ(problems.begin()->file, "DISK2.CMD");
}

TEST(DistributionCheckAutoexecCheck, ReportsThePathThatTheInstalledAdditionsMakeTooLong) {
  struct Case {
    std::vector<std::string> lines;
    int line;  // of the problem; -1 for none
  };
  const std::string long_path = "PATH C:\\DOS;" + std::string(80, 'X');  // 92 characters
  const std::vector<Case> cases = {
      {{}, -1},  // the block and the added PATH fit
      {{"@ECHO OFF", "PATH C:\\DOS;C:\\WINDOWS"}, -1},
      {{"@ECHO OFF", long_path}, 2},
      {{"REM", "set path=c:\\dos;" + std::string(90, 'x')}, 2},
      {{"ECHO " + std::string(150, 'x')}, -1},  // the operator's own line, unchanged
      {{"PATH " + std::string(79, 'Y') + ";C:\\QV\\BIN;C:\\QV"}, -1},  // cleaned first
      // The 37 added characters make 127, all of which the interpreter runs, or 128, the
      // "@" included, of which it drops the last.
      {{"PATH C:\\" + std::string(82, 'Z')}, -1},
      {{"PATH C:\\" + std::string(83, 'Z')}, 1},
      {{"@PATH C:\\" + std::string(82, 'Z')}, 1},
  };
  for (const Case& test : cases) {
    Problems problems;
    check_installed_autoexec(test.lines, "C:\\AUTOEXEC.BAT", problems);
    if (test.line < 0) {
      EXPECT_TRUE(problems.empty()) << listed(problems);
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << test.lines.back() << listed(problems);
    EXPECT_EQ(problems.begin()->line, test.line);
    EXPECT_NE(problems.begin()->message.find("more than the 127"), std::string::npos);
  }
}

// The program itself: its exit status and what it prints.
TEST(DistributionCheckMkdistCheckProgram, ExitsCleanWithProblemsOrOnAnUnusableFolder) {
  const fs::path mkdist = dos::test_support::built_program("mkdist");
  const Distribution distribution;
  dos::test_support::ProgramRun clean =
      dos::test_support::run_host_program(mkdist, {"check", distribution.path().string()});
  EXPECT_EQ(clean.status(), 0) << clean.standard_output << clean.standard_error;
  EXPECT_NE(clean.standard_output.find("2 disks, no problems"), std::string::npos);

  distribution.remove("disk2/NOTES.TXT");
  dos::test_support::ProgramRun broken =
      dos::test_support::run_host_program(mkdist, {"check", distribution.path().string()});
  EXPECT_EQ(broken.status(), 1);
  EXPECT_NE(broken.standard_output.find(
                "disk2 (QVDISK2) DISK2.CMD line 1 (command 1): copies A:\\NOTES.TXT, which is not "
                "on disk2"),
            std::string::npos)
      << broken.standard_output;

  // A medium named on the command line counts for every disk.
  dos::test_support::ProgramRun on_small_disks = dos::test_support::run_host_program(
      mkdist, {"check", distribution.path().string(), "--medium", "500"});
  EXPECT_EQ(on_small_disks.status(), 1);
  EXPECT_TRUE(on_small_disks.standard_output.starts_with("disk1 (QVDISK1): the files take "))
      << on_small_disks.standard_output;
  EXPECT_NE(on_small_disks.standard_output.find(
                "bytes more than a 500 disk holds (500)"),
            std::string::npos)
      << on_small_disks.standard_output;

  distribution.write("AUTOEXEC.BAT", "PATH C:\\DOS;" + std::string(90, 'D') + "\r\n");
  dos::test_support::ProgramRun with_autoexec = dos::test_support::run_host_program(
      mkdist, {"check", distribution.path().string(), "--autoexec",
               (distribution.path() / "AUTOEXEC.BAT").string()});
  EXPECT_EQ(with_autoexec.status(), 1);
  EXPECT_NE(with_autoexec.standard_output.find("AUTOEXEC.BAT line 1: the installer would write"),
            std::string::npos)
      << with_autoexec.standard_output;

  const TemporaryDirectory empty("mkdist-empty");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"check", empty.path().string()},
        std::vector<std::string>{"check", (empty.path() / "missing").string()},
        std::vector<std::string>{"check"},
        std::vector<std::string>{"check", distribution.path().string(), "--medium", "1.4M"},
        std::vector<std::string>{"check", distribution.path().string(), "--medium"},
        std::vector<std::string>{"check", distribution.path().string(), "--autoexec",
                                 (empty.path() / "missing").string()},
        std::vector<std::string>{}}) {
    EXPECT_EQ(dos::test_support::run_host_program(mkdist, arguments).status(), 2)
        << (arguments.empty() ? "" : arguments.back());
  }
}

}  // namespace
}  // namespace mkdist

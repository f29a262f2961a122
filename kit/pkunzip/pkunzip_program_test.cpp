// The built archive tool on temporary machines: archives written with libzip, unpacked through
// the machine.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "kit/pkunzip/exit_codes.h"
#include "kit/pkunzip/testing/zip_test_writer.h"

namespace unzip {
namespace {

using dos::test_support::built_program;
using dos::test_support::ProgramRun;
using dos::test_support::read_host_file;
using dos::test_support::run_on_machine;
using dos::test_support::TemporaryMachine;
using test_support::TestEntry;
using test_support::write_test_zip;

// Every host file below DIRECTORY, relative to it.
std::vector<std::string> files_below(const std::filesystem::path& directory) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    files.push_back(std::filesystem::relative(entry.path(), directory).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class PkunzipProgram : public testing::Test {
 protected:
  explicit PkunzipProgram(std::string_view machine_ini = "[drives]\na = disks/one\nc = c\n")
      : machine_(machine_ini) {
    std::filesystem::create_directories(machine_.path("c/QV"));
  }

  ProgramRun pkunzip(std::string_view tail) {
    return run_on_machine(built_program("pkunzip"), tail, machine_.directory());
  }

  std::filesystem::path archive(std::string_view name = "TEST.ZIP") {
    return machine_.path("disks/one/" + std::string(name));
  }

  TemporaryMachine machine_;
};

TEST_F(PkunzipProgram, UnpacksFilesAndDirectoriesAsTheyWerePacked) {
  const std::string binary("\x00\x01\xff\r\n\x1a tail", 11);
  ASSERT_TRUE(write_test_zip(archive(), {{"readme.txt", "read me\r\n"},
                                         {"data/", ""},
                                         {"data/users.dbs", binary},
                                         {"data/empty/", ""},
                                         {"bin/warmboot.com", std::string(100000, 'w')}}));
  const ProgramRun run = pkunzip("-d A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::success) << run.standard_output;
  // DOS creates every name in upper case.
  EXPECT_EQ(files_below(machine_.path("c/QV")),
            (std::vector<std::string>{"BIN", "BIN/WARMBOOT.COM", "DATA", "DATA/EMPTY",
                                      "DATA/USERS.DBS", "README.TXT"}));
  EXPECT_EQ(machine_.read_file("c/QV/DATA/USERS.DBS"), binary);
  EXPECT_EQ(machine_.read_file("c/QV/BIN/WARMBOOT.COM"), std::string(100000, 'w'));
  EXPECT_NE(run.standard_output.find("  Extracting: C:\\QV\\DATA\\USERS.DBS\r\n"),
            std::string::npos);
}

// DOS has no execute permission, but the machine runs only host executables.
TEST_F(PkunzipProgram, AProgramPackedOnUnixIsUnpackedAsAProgram) {
  TestEntry program{"tool.exe", "#!/bin/sh\nexit 7\n"};
  program.program = true;
  ASSERT_TRUE(write_test_zip(archive(), {program, {"notes.txt", "#!/bin/sh\nexit 0\n"}}));
  const ProgramRun run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  ASSERT_EQ(run.status(), exit_code::success) << run.standard_output;
  const auto executable = [this](std::string_view name) {
    const auto permissions = std::filesystem::status(machine_.path(name)).permissions();
    return (permissions & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
  };
  EXPECT_TRUE(executable("c/QV/TOOL.EXE"));
  EXPECT_FALSE(executable("c/QV/NOTES.TXT"));
  EXPECT_EQ(
      run_on_machine(built_program("command"), "/cC:\\QV\\TOOL", machine_.directory()).status(), 7);
}

TEST_F(PkunzipProgram, WithoutDirectoriesEveryFileGoesIntoTheTarget) {
  ASSERT_TRUE(write_test_zip(archive(), {{"data/users.dbs", "u"}, {"go.bat", "g"}}));
  ASSERT_TRUE(machine_.machine().update_state(
      [](dos::MachineState& state) { state.current_directories['C'] = "\\QV"; }));
  // No target: the current directory; only the names asked for.
  EXPECT_EQ(pkunzip("A:\\TEST *.DBS").status(), exit_code::success);
  EXPECT_EQ(files_below(machine_.path("c/QV")), (std::vector<std::string>{"USERS.DBS"}));
}

TEST_F(PkunzipProgram, KeepsExistingFilesUnlessToldToOverwrite) {
  ASSERT_TRUE(write_test_zip(archive(), {{"vers.dat", "new"}, {"other.dat", "other"}}));
  machine_.write_file("c/QV/vers.dat", "old");
  ProgramRun run = pkunzip("A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::warning);
  EXPECT_NE(run.standard_output.find("Kept: C:\\QV\\VERS.DAT"), std::string::npos)
      << run.standard_output;
  EXPECT_EQ(machine_.read_file("c/QV/vers.dat"), "old");
  EXPECT_EQ(machine_.read_file("c/QV/OTHER.DAT"), "other");
  run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::success);
  EXPECT_EQ(machine_.read_file("c/QV/vers.dat"), "new");
}

TEST_F(PkunzipProgram, MembersThatMeetInOneEightDotThreeNameAreTreatedAsAnExistingFile) {
  ASSERT_TRUE(write_test_zip(archive(), {{"longname1.txt", "first"}, {"longname2.txt", "second"}}));
  ProgramRun run = pkunzip("A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::warning);
  EXPECT_NE(run.standard_output.find("  Extracting: C:\\QV\\LONGNAME.TXT\r\n"), std::string::npos)
      << run.standard_output;
  EXPECT_NE(run.standard_output.find("  Kept: C:\\QV\\LONGNAME.TXT (it exists; -o overwrites)"),
            std::string::npos)
      << run.standard_output;
  EXPECT_EQ(files_below(machine_.path("c/QV")), (std::vector<std::string>{"LONGNAME.TXT"}));
  EXPECT_EQ(machine_.read_file("c/QV/LONGNAME.TXT"), "first");
  std::filesystem::remove(machine_.path("c/QV/LONGNAME.TXT"));
  run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::success) << run.standard_output;
  EXPECT_EQ(files_below(machine_.path("c/QV")), (std::vector<std::string>{"LONGNAME.TXT"}));
  EXPECT_EQ(machine_.read_file("c/QV/LONGNAME.TXT"), "second");
}

TEST_F(PkunzipProgram, AReadOnlyFileIsNotOverwritten) {
  ASSERT_TRUE(write_test_zip(archive(), {{"vers.dat", "new"}}));
  machine_.write_file("c/QV/VERS.DAT", "old");
  std::filesystem::permissions(machine_.path("c/QV/VERS.DAT"), std::filesystem::perms::owner_read);
  const ProgramRun run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::warning);
  EXPECT_NE(run.standard_output.find("access denied"), std::string::npos) << run.standard_output;
  EXPECT_EQ(machine_.read_file("c/QV/VERS.DAT"), "old");
}

class PkunzipProgramHostileArchive : public PkunzipProgram, public testing::WithParamInterface<TestEntry> {};

TEST_P(PkunzipProgramHostileArchive, IsRefusedWithNothingWritten) {
  ASSERT_TRUE(write_test_zip(archive(), {{"first.txt", "harmless"}, GetParam()}));
  const std::vector<std::string> before = files_below(machine_.directory());
  for (const char* options : {"-o", "-o -d"}) {
    const ProgramRun run = pkunzip(std::string(options) + " A:\\TEST.ZIP C:\\QV");
    EXPECT_EQ(run.status(), exit_code::damaged_entry);
    EXPECT_NE(run.standard_output.find("Refused: " + GetParam().name), std::string::npos)
        << run.standard_output;
    EXPECT_EQ(files_below(machine_.directory()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PkunzipProgramHostileArchive,
    testing::Values(TestEntry{"../../evil.bat", "x"}, TestEntry{"qv/../../../evil.bat", "x"},
                    TestEntry{"/tmp/evil.bat", "x"}, TestEntry{"C:\\AUTOEXEC.BAT", "x"},
                    TestEntry{"..\\..\\evil.bat", "x"}, TestEntry{"escape", "/etc", true}));

// A target whose host directory holds links to places outside it, on the same drive (which
// the machine itself allows).
class PkunzipProgramLinkedTarget : public PkunzipProgram {
 protected:
  PkunzipProgramLinkedTarget() {
    std::filesystem::create_directories(machine_.path("c/T2"));
    std::filesystem::create_directories(machine_.path("c/OTHER"));
    machine_.write_file("c/VICTIM.TXT", "victim");
    std::filesystem::create_directory_symlink("../OTHER", machine_.path("c/T2/SUB"));
    std::filesystem::create_symlink("../VICTIM.TXT", machine_.path("c/T2/README.TXT"));
    std::filesystem::create_symlink("../NEW.TXT", machine_.path("c/T2/DANGLING.TXT"));
  }
};

TEST_F(PkunzipProgramLinkedTarget, NothingIsWrittenOutsideTheTarget) {
  struct LinkCase {
    TestEntry entry;
    const char* options;
    const char* refused;
  };
  for (const LinkCase& link : {
           LinkCase{{"readme.txt", "evil"}, "-o", "C:\\T2\\README.TXT"},
           LinkCase{{"readme.txt", "evil"}, "-o -d", "C:\\T2\\README.TXT"},
           LinkCase{{"sub/inner.txt", "evil"}, "-o -d", "C:\\T2\\SUB"},
           LinkCase{{"sub/deeper/inner.txt", "evil"}, "-o -d", "C:\\T2\\SUB"},
           LinkCase{{"dangling.txt", "evil"}, "-o", "C:\\T2\\DANGLING.TXT"},
       }) {
    ASSERT_TRUE(write_test_zip(archive(), {{"first.txt", "harmless"}, link.entry}));
    const std::vector<std::string> before = files_below(machine_.directory());
    const ProgramRun run = pkunzip(std::string(link.options) + " A:\\TEST.ZIP C:\\T2");
    EXPECT_EQ(run.status(), exit_code::damaged_entry) << link.entry.name << "\n"
                                                      << run.standard_output;
    EXPECT_NE(run.standard_output.find(std::string("Refused: ") + link.refused), std::string::npos)
        << run.standard_output;
    EXPECT_EQ(files_below(machine_.directory()), before) << link.entry.name;
    EXPECT_EQ(machine_.read_file("c/VICTIM.TXT"), "victim");
  }
}

TEST_F(PkunzipProgram, AFailedReplacementKeepsTheOldFile) {
  ASSERT_TRUE(write_test_zip(archive(), {{"a.txt", std::string(5000, 'a')}}));
  std::string bytes = read_host_file(archive());
  bytes[30 + 5 + 2] ^= 0x55;  // into the compressed data, after the local header and the name
  std::ofstream(archive(), std::ios::binary | std::ios::trunc) << bytes;
  machine_.write_file("c/QV/A.TXT", "old");
  const ProgramRun run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::damaged_entry) << run.standard_output;
  EXPECT_EQ(machine_.read_file("c/QV/A.TXT"), "old");
  EXPECT_EQ(files_below(machine_.path("c/QV")), std::vector<std::string>{"A.TXT"});
}

TEST_F(PkunzipProgram, ReportsEachFailureWithItsOwnExitCode) {
  ASSERT_TRUE(write_test_zip(archive("GOOD.ZIP"), {{"a.txt", std::string(5000, 'a')}}));
  const std::string good = read_host_file(archive("GOOD.ZIP"));
  std::ofstream(archive("JUNK.ZIP"), std::ios::binary) << "this is no archive at all";
  std::ofstream(archive("SHORT.ZIP"), std::ios::binary) << good.substr(0, good.size() / 2);
  std::ofstream(archive("EMPTY.ZIP"), std::ios::binary) << "";
  // An entry that declares 4 GB: the size is marked as held in a 64-bit field there is not.
  std::string huge = good;
  const std::size_t central = huge.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  huge.replace(central + 24, 4, "\xff\xff\xff\xff");
  std::ofstream(archive("HUGE.ZIP"), std::ios::binary) << huge;
  // A target reached through a host link that leads out of the drive.
  std::filesystem::create_directories(machine_.path("outside"));
  std::filesystem::create_directory_symlink(machine_.path("outside"), machine_.path("c/OUT"));

  struct FailureCase {
    const char* tail;
    int code;
    const char* message;
  };
  for (const FailureCase& failure : {
           FailureCase{"-o A:\\MISSING.ZIP C:\\QV", exit_code::archive_not_found, "not opened"},
           FailureCase{"-o A:\\JUNK.ZIP C:\\QV", exit_code::damaged_archive, "is damaged"},
           FailureCase{"-o A:\\SHORT.ZIP C:\\QV", exit_code::unexpected_end, "ends unexpectedly"},
           FailureCase{"-o A:\\EMPTY.ZIP C:\\QV", exit_code::damaged_archive,
                       "A:\\EMPTY.ZIP is damaged: the file is empty"},
           FailureCase{"-o A:\\HUGE.ZIP C:\\QV", exit_code::damaged_archive,
                       "A:\\HUGE.ZIP is damaged: entry a.txt: its 64-bit sizes are not in the "
                       "central directory"},
           FailureCase{"-o A:\\GOOD.ZIP C:\\OUT", exit_code::bad_option,
                       "Target directory C:\\OUT not opened: access denied"},
           FailureCase{"-q A:\\GOOD.ZIP C:\\QV", exit_code::bad_option, "unknown option -q"},
           FailureCase{"-o", exit_code::bad_option, "no archive named"},
           FailureCase{"-o A:\\GOOD.ZIP C:\\NOWHERE", exit_code::bad_option, "not found"},
           FailureCase{"-o A:\\GOOD.ZIP C:\\QV *.EXE", exit_code::no_matching_files,
                       "No matching files"},
       }) {
    const ProgramRun run = pkunzip(failure.tail);
    EXPECT_EQ(run.status(), failure.code) << failure.tail << "\n" << run.standard_output;
    EXPECT_NE(run.standard_output.find(failure.message), std::string::npos) << failure.tail << "\n"
                                                                            << run.standard_output;
  }
  EXPECT_EQ(files_below(machine_.path("c/QV")), std::vector<std::string>{});
  EXPECT_EQ(files_below(machine_.path("outside")), std::vector<std::string>{});
}

// A temporary file that no run holds is what a killed run left; the next run that writes into
// its directory removes it, and leaves the one that a running extraction holds.
TEST_F(PkunzipProgram, RemovesTheTemporaryFilesOfAKilledRunWhereItWrites) {
  ASSERT_TRUE(write_test_zip(archive(), {{"a.txt", "new"}}));
  std::filesystem::create_directories(machine_.path("c/OTHER"));
  for (const char* name : {"c/QV/~PK01234.TMP", "c/QV/~PK99999.TMP", "c/QV/~PK0123X.TMP",
                           "c/QV/~PK00001.TXT", "c/OTHER/~PK01234.TMP", "c/QV/~PK00007.TMP"}) {
    machine_.write_file(name, "half written");
  }
  const int held = open(machine_.path("c/QV/~PK00007.TMP").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const ProgramRun run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  close(held);
  EXPECT_EQ(run.status(), exit_code::success) << run.standard_output;
  EXPECT_EQ(files_below(machine_.path("c/QV")),
            (std::vector<std::string>{"A.TXT", "~PK00001.TXT", "~PK00007.TMP", "~PK0123X.TMP"}));
  EXPECT_TRUE(machine_.exists("c/OTHER/~PK01234.TMP"));
}

TEST_F(PkunzipProgram, ADamagedEntryIsReportedAndNotLeftBehind) {
  ASSERT_TRUE(write_test_zip(archive(), {{"a.txt", std::string(5000, 'a')}}));
  std::string bytes = read_host_file(archive());
  // The compressed data begins after the 30-byte local header and the name.
  bytes[30 + 5 + 2] ^= 0x55;
  std::ofstream(archive(), std::ios::binary | std::ios::trunc) << bytes;
  const ProgramRun run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::damaged_entry) << run.standard_output;
  EXPECT_FALSE(machine_.exists("c/QV/A.TXT"));
  EXPECT_EQ(pkunzip("-t A:\\TEST.ZIP").status(), exit_code::damaged_entry);
}

class PkunzipProgramFullDisk : public PkunzipProgram {
 protected:
  PkunzipProgramFullDisk() : PkunzipProgram("[drives]\na = disks/one\nc = c\n[capacity]\nc = 20000\n") {}
};

TEST_F(PkunzipProgramFullDisk, StopsWithDiskFullAndLeavesNoPartialFile) {
  ASSERT_TRUE(
      write_test_zip(archive(), {{"small.txt", "s"}, {"big.dat", std::string(50000, 'b')}}));
  const ProgramRun run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::disk_full) << run.standard_output;
  EXPECT_NE(run.standard_output.find("Disk full writing C:\\QV\\BIG.DAT"), std::string::npos);
  EXPECT_TRUE(machine_.exists("c/QV/SMALL.TXT"));
  EXPECT_FALSE(machine_.exists("c/QV/BIG.DAT"));
}

TEST_F(PkunzipProgramFullDisk, AReplacementThatDoesNotFitKeepsTheOldFile) {
  ASSERT_TRUE(write_test_zip(archive(), {{"big.dat", std::string(50000, 'b')}}));
  machine_.write_file("c/QV/BIG.DAT", "old");
  const ProgramRun run = pkunzip("-o A:\\TEST.ZIP C:\\QV");
  EXPECT_EQ(run.status(), exit_code::disk_full) << run.standard_output;
  EXPECT_EQ(machine_.read_file("c/QV/BIG.DAT"), "old");
  EXPECT_EQ(files_below(machine_.path("c/QV")), std::vector<std::string>{"BIG.DAT"});
}

TEST_F(PkunzipProgram, ListsAndTestsWithoutWriting) {
  ASSERT_TRUE(write_test_zip(archive(), {{"a.txt", "abc"}, {"sub/b.txt", "de"}}));
  ProgramRun run = pkunzip("-v A:\\TEST.ZIP");
  EXPECT_EQ(run.status(), exit_code::success);
  EXPECT_NE(run.standard_output.find("         3  a.txt\r\n         2  sub/b.txt\r\n"),
            std::string::npos)
      << run.standard_output;
  run = pkunzip("-t A:\\TEST.ZIP");
  EXPECT_EQ(run.status(), exit_code::success);
  EXPECT_NE(run.standard_output.find("Testing: sub/b.txt  OK"), std::string::npos);
  EXPECT_EQ(files_below(machine_.path("c/QV")), std::vector<std::string>{});
}

}  // namespace
}  // namespace unzip

#include "install/control/file_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "install/host/testing/test_host.h"

namespace install {
namespace {

class FileHelpersTest : public ::testing::Test {
 protected:
  FileHelpersTest() {
    host.add_drive('A', "QV DISK 1");
    host.add_drive('B');
    host.add_directory("C:\\QV");
    host.add_file("C:\\QV\\VERS.DAT", "V3.2\r\n");
    host.add_file("C:\\QV\\LOCKED.DAT", "x", ReadOnly::yes);
  }
  TestHost host;
  InstallState state;
};

struct ExistsCase {
  const char* name;
  bool exists;
};

TEST_F(FileHelpersTest, FileExistsOnlyForFilesThatOpenForWriting) {
  host.add_drive('D');
  host.eject_disk('D');
  const ExistsCase cases[] = {
      {"C:\\QV\\VERS.DAT", true},    {"c:\\qv\\vers.dat", true},
      {"C:\\QV\\NONE.DAT", false},   {"C:\\QV", false},
      {"C:\\QV\\LOCKED.DAT", false}, {"C:\\NODIR\\X", false},
      {"D:\\QV\\VERS.DAT", false},   {"Q:\\X", false},
  };
  for (const ExistsCase& test : cases)
    EXPECT_EQ(file_exists(host, test.name), test.exists) << test.name;
  EXPECT_EQ(host.open_file_count(), 0u);
}

TEST_F(FileHelpersTest, VolumeLabelOrNone) {
  EXPECT_EQ(volume_label(host, 'A'), Text("QV DISK 1"));
  EXPECT_EQ(volume_label(host, 'B'), Text("None"));
  EXPECT_EQ(volume_label(host, 'Q'), Text("None"));
  host.eject_disk('A');
  EXPECT_EQ(volume_label(host, 'A'), Text("None"));
  EXPECT_EQ(host.keys_left(), 0u);
  EXPECT_TRUE(host.key_wait_screens.empty());  // no operator prompt
}

TEST_F(FileHelpersTest, CopiesTheWholeFileAndReleasesEverything) {
  const std::string contents(40000, 'q');
  host.add_file("A:\\BIG.DAT", contents);
  EXPECT_TRUE(copy_file(state, host, "A:\\BIG.DAT", "C:\\QV\\BIG.DAT"));
  EXPECT_EQ(host.file("C:\\QV\\BIG.DAT"), contents);
  EXPECT_EQ(host.open_file_count(), 0u);
  EXPECT_EQ(host.heap_in_use(), 0u);
  EXPECT_FALSE(state.quit);
}

TEST_F(FileHelpersTest, EmptySourceGivesAnEmptyDestination) {
  host.add_file("A:\\EMPTY", "");
  EXPECT_TRUE(copy_file(state, host, "A:\\EMPTY", "C:\\EMPTY"));
  EXPECT_EQ(host.file("C:\\EMPTY"), "");
}

TEST_F(FileHelpersTest, A64KSourceTakesTwoFullReadsAndAnEmptyThird) {
  host.add_file("A:\\64K", std::string(65536, 'z'));
  EXPECT_TRUE(copy_file(state, host, "A:\\64K", "C:\\64K"));
  EXPECT_EQ(host.events_starting("read "),
            (std::vector<std::string>{"read 32768", "read 32768", "read 0"}));
  EXPECT_EQ(host.file("C:\\64K")->size(), 65536u);
}

TEST_F(FileHelpersTest, ALongerDestinationIsCutToTheSource) {
  host.add_file("C:\\AUTOEXEC.QV", std::string(5000, 'o'));
  host.add_file("C:\\AUTOEXEC.BAT", "@ECHO OFF\r\n");
  EXPECT_TRUE(copy_file(state, host, "C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.QV"));
  EXPECT_EQ(host.file("C:\\AUTOEXEC.QV"), "@ECHO OFF\r\n");
}

TEST_F(FileHelpersTest, AMissingSourceLeavesTheDestinationAlone) {
  EXPECT_FALSE(copy_file(state, host, "A:\\NONE", "C:\\NEW"));
  EXPECT_FALSE(host.file("C:\\NEW"));
  host.eject_disk('A');
  EXPECT_FALSE(copy_file(state, host, "A:\\ANY", "C:\\NEW"));
  EXPECT_EQ(host.open_file_count(), 0u);
  EXPECT_EQ(host.heap_in_use(), 0u);
  EXPECT_FALSE(state.quit);
}

// The source is only read: a read-only file (a write-protected disk's) is copied like any other.
TEST_F(FileHelpersTest, AReadOnlySourceIsCopied) {
  host.add_file("C:\\OLD", "old");
  EXPECT_TRUE(copy_file(state, host, "C:\\QV\\LOCKED.DAT", "C:\\OLD"));
  EXPECT_EQ(host.file("C:\\OLD"), "x");
  EXPECT_EQ(host.open_file_count(), 0u);
}

TEST_F(FileHelpersTest, DestinationThatCannotBeCreatedClosesTheSource) {
  EXPECT_FALSE(copy_file(state, host, "C:\\QV\\VERS.DAT", "C:\\QV\\LOCKED.DAT"));
  EXPECT_EQ(host.file("C:\\QV\\LOCKED.DAT"), "x");
  EXPECT_FALSE(copy_file(state, host, "C:\\QV\\VERS.DAT", "C:\\NODIR\\VERS.DAT"));
  EXPECT_EQ(host.open_file_count(), 0u);
  EXPECT_EQ(host.heap_in_use(), 0u);
}

TEST_F(FileHelpersTest, AFullDestinationAnswersFalseAndKeepsThePartWritten) {
  host.add_drive('D');
  host.set_capacity('D', 10000);
  host.add_file("A:\\BIG.DAT", std::string(40000, 'q'));
  EXPECT_FALSE(copy_file(state, host, "A:\\BIG.DAT", "D:\\BIG.DAT"));
  EXPECT_EQ(host.file("D:\\BIG.DAT")->size(), 10000u);
  EXPECT_EQ(host.open_file_count(), 0u);
  EXPECT_FALSE(state.quit);
}

// Creating the destination would empty the source; the copy is refused and the file stays.
TEST_F(FileHelpersTest, CopyingAFileOntoItselfFailsAndKeepsItsBytes) {
  host.change_directory("C:\\QV");
  for (const char* same : {"C:\\QV\\VERS.DAT", "c:\\qv\\vers.dat", "VERS.DAT"}) {
    EXPECT_FALSE(copy_file(state, host, "C:\\QV\\VERS.DAT", same)) << same;
    EXPECT_EQ(host.file("C:\\QV\\VERS.DAT"), "V3.2\r\n") << same;
  }
  EXPECT_EQ(host.open_file_count(), 0u);
  EXPECT_EQ(host.heap_in_use(), 0u);
  EXPECT_FALSE(state.quit);
}

TEST_F(FileHelpersTest, NoBufferSetsQuit) {
  host.set_heap_capacity(copy_buffer_bytes - 1);
  EXPECT_FALSE(copy_file(state, host, "C:\\QV\\VERS.DAT", "C:\\VERS.DAT"));
  EXPECT_TRUE(state.quit);
  EXPECT_FALSE(host.file("C:\\VERS.DAT"));
}

// Callers that want a true answer clear quit first: the copy is made, but a set quit makes
// the answer false.
TEST_F(FileHelpersTest, QuitAlreadySetCopiesButAnswersFalse) {
  state.quit = true;
  EXPECT_FALSE(copy_file(state, host, "C:\\QV\\VERS.DAT", "C:\\VERS.DAT"));
  EXPECT_EQ(host.file("C:\\VERS.DAT"), "V3.2\r\n");
}

TEST_F(FileHelpersTest, AnEarlierProgramsErrorDoesNotCount) {
  host.queue_program_outcome(2, 0);
  host.run_program("C:\\COMMAND.COM", "/cnothing");
  ASSERT_EQ(host.last_host_error(), 2);
  EXPECT_TRUE(copy_file(state, host, "C:\\QV\\VERS.DAT", "C:\\VERS.DAT"));
}

TEST_F(FileHelpersTest, AReadFaultEndsTheProgram) {
  host.fail_reads("C:\\QV\\VERS.DAT");
  try {
    copy_file(state, host, "C:\\QV\\VERS.DAT", "C:\\VERS.DAT");
    ADD_FAILURE() << "copy_file returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, 100);
  }
  EXPECT_EQ(host.standard_error, "Runtime error 100\n");
}

}  // namespace
}  // namespace install

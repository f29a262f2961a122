#include "dos/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "dos/errors.h"
#include "dos/path.h"
#include "dos/program.h"
#include "dos/search.h"
#include "dos/testing/test_machine.h"

namespace dos {
namespace {

using test_support::TemporaryMachine;

std::span<const std::byte> bytes_of(std::string_view text) {
  return std::as_bytes(std::span<const char>(text.data(), text.size()));
}

std::string read_all(File& file) {
  std::string contents;
  std::byte buffer[64];
  for (;;) {
    const Result<std::size_t> count = file.read(buffer);
    if (!count || *count == 0) return contents;
    contents.append(reinterpret_cast<const char*>(buffer), *count);
  }
}

// A machine with floppy drive A and fixed drives C and D (D holds at most 100 bytes).
class FilesTest : public ::testing::Test {
 protected:
  TemporaryMachine temporary_{"[drives]\na = disks/one\nc = c\nd = d\n[capacity]\nd = 100\n"};
  Machine machine_ = temporary_.machine();
};

TEST_F(FilesTest, CreatesInUpperCaseAndReadsBack) {
  std::filesystem::create_directories(temporary_.path("c/qv"));
  Result<File> created = create_file(machine_, "c:\\qv\\new.txt");
  ASSERT_TRUE(created);
  EXPECT_EQ(*created->write(bytes_of("hello")), 5u);
  EXPECT_EQ(created->close().error(), 0);
  EXPECT_EQ(temporary_.read_file("c/qv/NEW.TXT"), "hello");

  Result<File> opened = open_file(machine_, "C:\\QV\\New.Txt", Access::read_write);
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened->size(), 5u);
  EXPECT_EQ(*opened->seek(1, File::Origin::start), 1u);
  EXPECT_EQ(read_all(*opened), "ello");
}

TEST_F(FilesTest, ProgramsThatDosCreatesCanRun) {
  for (const char* name : {"C:\\PKUNZIP.EXE", "C:\\tool.com", "C:\\NOTES.TXT"}) {
    Result<File> created = create_file(machine_, name);
    ASSERT_TRUE(created) << name;
    ASSERT_TRUE(created->close()) << name;
  }
  EXPECT_EQ(access(temporary_.path("c/PKUNZIP.EXE").c_str(), X_OK), 0);
  EXPECT_EQ(access(temporary_.path("c/TOOL.COM").c_str(), X_OK), 0);
  EXPECT_NE(access(temporary_.path("c/NOTES.TXT").c_str(), X_OK), 0);
}

TEST_F(FilesTest, CreatingEmptiesAnExistingFile) {
  temporary_.write_file("c/old.txt", "a long old text");
  Result<File> created = create_file(machine_, "C:\\OLD.TXT");
  ASSERT_TRUE(created);
  EXPECT_TRUE(created->write(bytes_of("new")));
  EXPECT_TRUE(created->close());
  EXPECT_EQ(temporary_.read_file("c/old.txt"), "new");
  EXPECT_FALSE(temporary_.exists("c/OLD.TXT"));
}

TEST_F(FilesTest, OpenErrors) {
  std::filesystem::create_directories(temporary_.path("c/dir"));
  EXPECT_EQ(open_file(machine_, "C:\\MISSING.TXT", Access::read).error(), 2);
  EXPECT_EQ(open_file(machine_, "C:\\NODIR\\FILE.TXT", Access::read).error(), 3);
  EXPECT_EQ(open_file(machine_, "C:\\DIR", Access::read).error(), 5);
  EXPECT_EQ(open_file(machine_, "Q:\\FILE.TXT", Access::read).error(), 15);
  EXPECT_EQ(create_file(machine_, "C:\\DIR").error(), 5);
}

// Tests run as root, where the kernel would let any file be written: the layer itself refuses.
TEST_F(FilesTest, ReadOnlyFilesRefuseWritingWhoeverRuns) {
  temporary_.write_file("c/locked.dat", "kept");
  ASSERT_EQ(chmod(temporary_.path("c/locked.dat").c_str(), 0444), 0);
  EXPECT_EQ(*file_attributes(machine_, "C:\\LOCKED.DAT"),
            attribute::read_only | attribute::archive);
  EXPECT_EQ(open_file(machine_, "C:\\LOCKED.DAT", Access::read_write).error(), 5);
  EXPECT_EQ(open_file(machine_, "C:\\LOCKED.DAT", Access::write).error(), 5);
  EXPECT_EQ(create_file(machine_, "C:\\LOCKED.DAT").error(), 5);
  EXPECT_EQ(delete_file(machine_, "C:\\LOCKED.DAT").error(), 5);
  EXPECT_TRUE(open_file(machine_, "C:\\LOCKED.DAT", Access::read));
  EXPECT_EQ(temporary_.read_file("c/locked.dat"), "kept");

  ASSERT_EQ(chmod(temporary_.path("c/locked.dat").c_str(), 0644), 0);
  EXPECT_EQ(*file_attributes(machine_, "C:\\LOCKED.DAT"), attribute::archive);
  EXPECT_TRUE(open_file(machine_, "C:\\LOCKED.DAT", Access::read_write));
}

TEST_F(FilesTest, NulSwallowsOutputAndReadsEmpty) {
  Result<File> nul = create_file(machine_, "C:\\ANY\\..\\NUL.OUT");
  ASSERT_TRUE(nul);
  EXPECT_EQ(*nul->write(bytes_of("gone")), 4u);
  EXPECT_EQ(read_all(*nul), "");
  EXPECT_EQ(nul->close().error(), 0);
  EXPECT_FALSE(temporary_.exists("c/NUL.OUT"));
  EXPECT_FALSE(temporary_.exists("c/NUL"));
}

// Printer, serial ports and clock are devices with nothing attached: never files on the disk,
// and the program's call learns that its output went nowhere.
TEST_F(FilesTest, UnattachedDevicesAreNeverFilesAndRefuseOutput) {
  std::filesystem::create_directories(temporary_.path("c/QV"));
  const struct {
    const char* path;
    int read_error;  // 0: reads as empty
  } devices[] = {
      {"C:\\PRN", 0}, {"LPT1.TXT", 0}, {"C:\\QV\\lpt4", 0}, {"AUX", 161}, {"C:\\QV\\COM1.DAT", 161},
      {"com4", 161},  {"CLOCK$", 161},
  };
  for (const auto& device : devices) {
    for (const bool create : {true, false}) {
      Result<File> file = create ? create_file(machine_, device.path)
                                 : open_file(machine_, device.path, Access::write);
      ASSERT_TRUE(file) << device.path;
      EXPECT_EQ(file->write(bytes_of("page")).error(), 160) << device.path;
      std::byte buffer[4];
      const Result<std::size_t> read = file->read(buffer);
      EXPECT_EQ(read.error(), device.read_error) << device.path;
      EXPECT_EQ(read.value_or(0), 0u) << device.path;
    }
    EXPECT_EQ(delete_file(machine_, device.path).error(), 5) << device.path;
    EXPECT_EQ(make_directory(machine_, device.path).error(), 5) << device.path;
    EXPECT_EQ(rename_file(machine_, "C:\\QV", device.path).error(), 5) << device.path;
  }
  EXPECT_TRUE(std::filesystem::is_empty(temporary_.path("c/QV")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temporary_.path("c")), {}), 1);
}

TEST_F(FilesTest, AClosedFileIsNotOpen) {
  File file;
  std::byte buffer[4];
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(file.read(buffer).error(), 103);
  EXPECT_EQ(file.write(bytes_of("x")).error(), 103);
  EXPECT_EQ(file.close().error(), 6);
}

TEST_F(FilesTest, AFullDriveTakesOnlyWhatFits) {
  temporary_.write_file("d/other.dat", std::string(30, 'o'));
  EXPECT_EQ(free_space(machine_, 4).value_or(-1), 70);
  Result<File> created = create_file(machine_, "D:\\BIG.DAT");
  ASSERT_TRUE(created);
  EXPECT_EQ(*created->write(bytes_of(std::string(50, 'a'))), 50u);
  EXPECT_EQ(*created->write(bytes_of(std::string(50, 'b'))), 20u);  // a short write: disk full
  EXPECT_EQ(*created->write(bytes_of("c")), 0u);
  EXPECT_EQ(free_space(machine_, 4).value_or(-1), 0);
  // Writing over bytes that are already there takes no new room.
  EXPECT_TRUE(created->seek(0, File::Origin::start));
  EXPECT_EQ(*created->write(bytes_of(std::string(10, 'z'))), 10u);
  EXPECT_TRUE(created->close());
  EXPECT_EQ(std::filesystem::file_size(temporary_.path("d/BIG.DAT")), 70u);
}

// The drive's use is counted, not walked before each write: the count must follow the
// program's own deletes, truncations and replacements, and what passes it by (a host rename,
// another program) must not make a drive full early or let it overflow.
TEST_F(FilesTest, AFullDriveIsFoundWhereItIsAfterDeletesAndChangesBehindTheCount) {
  const auto write_new = [&](const char* name, std::size_t size) -> std::size_t {
    Result<File> created = create_file(machine_, name);
    if (!created) return 0;
    const Result<std::size_t> written = created->write(bytes_of(std::string(size, 'x')));
    EXPECT_TRUE(created->close()) << name;
    return written.value_or(0);
  };
  EXPECT_EQ(write_new("D:\\A.DAT", 60), 60u);
  EXPECT_EQ(write_new("D:\\B.DAT", 60), 40u);
  ASSERT_TRUE(delete_file(machine_, "D:\\A.DAT"));
  EXPECT_EQ(write_new("D:\\B.DAT", 90), 90u);  // emptied first, then written
  EXPECT_EQ(write_new("D:\\C.DAT", 20), 10u);

  // A file put in another's place by the host: the count is behind, the disk is not full.
  std::filesystem::rename(temporary_.path("d/C.DAT"), temporary_.path("d/B.DAT"));
  EXPECT_EQ(write_new("D:\\E.DAT", 90), 90u);
  // What another program wrote is counted once it has ended, and a question of free space
  // counts the drive as it is.
  ASSERT_TRUE(delete_file(machine_, "D:\\E.DAT"));
  temporary_.write_program("c/FILL.COM", "#!/bin/sh\nprintf %050d 0 > \"" +
                                             temporary_.path("d/FILLED.DAT").string() + "\"\n");
  ASSERT_EQ(run_program(machine_, "C:\\FILL.COM", "").value_or(0xFFFF), 0);
  EXPECT_EQ(write_new("D:\\F.DAT", 50), 40u);
  ASSERT_TRUE(delete_file(machine_, "D:\\F.DAT"));
  temporary_.write_file("d/outside.dat", std::string(30, 'o'));
  EXPECT_EQ(free_space(machine_, 4).value_or(-1), 10);
  EXPECT_EQ(write_new("D:\\G.DAT", 50), 10u);
}

TEST_F(FilesTest, FreeSpaceOfDrives) {
  EXPECT_GT(free_space(machine_, 3).value_or(-1), 0);
  EXPECT_EQ(free_space(machine_, 0).value_or(-1),
            free_space(machine_, 3).value_or(-1));  // 0: the current drive
  EXPECT_EQ(free_space(machine_, 2).value_or(-1), -1);
  EXPECT_EQ(free_space(machine_, 27).value_or(-1), -1);
  machine_.eject_disk('A');
  EXPECT_EQ(free_space(machine_, 1).value_or(-1), -1);

  TemporaryMachine large("[drives]\nc = c\n[capacity]\nc = 5000000000\n");
  EXPECT_EQ(free_space(large.machine(), 3).value_or(-1), 2147483647);
}

TEST_F(FilesTest, AnEmptyFloppyDriveIsNotReady) {
  temporary_.write_file("disks/one/SETUP.DAT", "x");
  EXPECT_TRUE(open_file(machine_, "A:\\SETUP.DAT", Access::read));
  machine_.eject_disk('A');
  EXPECT_EQ(open_file(machine_, "A:\\SETUP.DAT", Access::read).error(), 152);
  EXPECT_EQ(create_file(machine_, "A:\\NEW.DAT").error(), 152);
  EXPECT_EQ(delete_file(machine_, "A:\\SETUP.DAT").error(), 152);
  EXPECT_EQ(make_directory(machine_, "A:\\DIR").error(), 152);
  EXPECT_EQ(set_current_drive(machine_, 'A').error(), 152);
}

TEST_F(FilesTest, DotFilesAreNeverSeen) {
  temporary_.write_file("disks/one/.label", "DISK 1");
  EXPECT_NE(open_file(machine_, "A:\\.label", Access::read).error(), 0);
  EXPECT_NE(delete_file(machine_, "A:\\.LABEL").error(), 0);
  EXPECT_TRUE(temporary_.exists("disks/one/.label"));
}

TEST_F(FilesTest, DeleteAndRename) {
  temporary_.write_file("c/one.txt", "1");
  temporary_.write_file("c/two.txt", "2");
  temporary_.write_file("d/three.txt", "3");
  std::filesystem::create_directories(temporary_.path("c/sub"));
  EXPECT_EQ(rename_file(machine_, "C:\\ONE.TXT", "C:\\TWO.TXT").error(), 5);
  EXPECT_EQ(rename_file(machine_, "C:\\ONE.TXT", "D:\\ONE.TXT").error(), 17);
  EXPECT_EQ(rename_file(machine_, "C:\\NONE.TXT", "C:\\X.TXT").error(), 2);
  EXPECT_EQ(rename_file(machine_, "C:\\ONE.TXT", "C:\\SUB\\moved.txt").error(), 0);
  EXPECT_EQ(temporary_.read_file("c/sub/MOVED.TXT"), "1");
  EXPECT_EQ(rename_file(machine_, "C:\\TWO.TXT", "C:\\two.TXT").error(),
            0);  // only the case differs
  EXPECT_TRUE(temporary_.exists("c/two.txt"));

  EXPECT_EQ(delete_file(machine_, "C:\\TWO.TXT").error(), 0);
  EXPECT_FALSE(temporary_.exists("c/two.txt"));
  EXPECT_EQ(delete_file(machine_, "C:\\TWO.TXT").error(), 2);
  EXPECT_EQ(delete_file(machine_, "C:\\SUB").error(), 5);
  EXPECT_EQ(delete_file(machine_, "C:\\*.TXT").error(), 2);
  EXPECT_EQ(delete_file(machine_, "NUL").error(), 5);
}

TEST_F(FilesTest, ARenameThatReplacesLeavesBothFilesWhenItIsRefused) {
  std::filesystem::create_directories(temporary_.path("d/DIR"));
  const struct {
    const char* target;
    int error;
  } cases[] = {{"D:\\OLD.DAT", 0}, {"D:\\LOCKED.DAT", 5}, {"D:\\DIR", 5}};
  for (const auto& test : cases) {
    temporary_.write_file("d/NEW.DAT", "new");
    temporary_.write_file("d/OLD.DAT", "old contents");
    temporary_.write_file("d/LOCKED.DAT", "locked");
    ASSERT_EQ(chmod(temporary_.path("d/LOCKED.DAT").c_str(), 0444), 0);
    EXPECT_EQ(rename_file(machine_, "D:\\NEW.DAT", test.target, ExistingTarget::replace).error(),
              test.error)
        << test.target;
    EXPECT_EQ(temporary_.exists("d/NEW.DAT"), test.error != 0) << test.target;
    EXPECT_EQ(temporary_.read_file("d/LOCKED.DAT"), "locked");
    EXPECT_TRUE(std::filesystem::is_directory(temporary_.path("d/DIR")));
    ASSERT_EQ(chmod(temporary_.path("d/LOCKED.DAT").c_str(), 0644), 0);
  }
  EXPECT_EQ(temporary_.read_file("d/OLD.DAT"), "old contents");  // written again by the last case
  // The three files left take their bytes, and no more.
  EXPECT_EQ(free_space(machine_, 4).value_or(-1), 100 - 3 - 12 - 6);
  ASSERT_TRUE(rename_file(machine_, "D:\\NEW.DAT", "D:\\OLD.DAT", ExistingTarget::replace));
  EXPECT_EQ(temporary_.read_file("d/OLD.DAT"), "new");
  Result<File> created = create_file(machine_, "D:\\MORE.DAT");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->write(bytes_of(std::string(100, 'm'))).value_or(0), 100u - 3 - 6);
}

// A program that writes many files into one directory creates and names them through the
// resolutions it already has; a name that another program took in between is never written
// over, and the machine's index of the directory sees the names it gave.
TEST_F(FilesTest, NamesTakenSinceTheirResolutionAreRefusedAndNeverWrittenOver) {
  std::filesystem::create_directories(temporary_.path("c/out"));
  const Result<ResolvedPath> work = resolve_path(machine_, "C:\\OUT\\WORK.TMP");
  const Result<ResolvedPath> first = resolve_path(machine_, "C:\\OUT\\FIRST.TXT");
  const Result<ResolvedPath> second = resolve_path(machine_, "C:\\OUT\\SECOND.TXT");
  ASSERT_TRUE(work && first && second);
  ASSERT_FALSE(work->exists || first->exists || second->exists);

  Result<File> created = create_new_file(machine_, *work);
  ASSERT_TRUE(created);
  EXPECT_EQ(*created->write(bytes_of("made")), 4u);
  ASSERT_TRUE(created->close());
  EXPECT_EQ(create_new_file(machine_, *work).error(), error::file_exists);
  EXPECT_EQ(temporary_.read_file("c/out/WORK.TMP"), "made");

  temporary_.write_file("c/out/FIRST.TXT", "another program's");
  EXPECT_EQ(rename_to_new(machine_, *work, *first).error(), error::access_denied);
  EXPECT_EQ(temporary_.read_file("c/out/FIRST.TXT"), "another program's");
  EXPECT_EQ(temporary_.read_file("c/out/WORK.TMP"), "made");

  ASSERT_TRUE(rename_to_new(machine_, *work, *second));
  EXPECT_EQ(temporary_.read_file("c/out/SECOND.TXT"), "made");
  EXPECT_FALSE(temporary_.exists("c/out/WORK.TMP"));
  EXPECT_FALSE(resolve_path(machine_, "C:\\OUT\\work.tmp")->exists);
  EXPECT_TRUE(resolve_path(machine_, "C:\\OUT\\second.txt")->exists);
}

// A file written without a name is seen only once it is named; one given up leaves nothing,
// and gives its bytes back to a drive with a capacity.
TEST_F(FilesTest, AnUnnamedFileIsSeenOnlyOnceNamedAndLeavesNothingWhenGivenUp) {
  const Result<ResolvedPath> kept = resolve_path(machine_, "D:\\KEPT.DAT");
  const Result<ResolvedPath> dropped = resolve_path(machine_, "D:\\DROPPED.DAT");
  ASSERT_TRUE(kept && dropped);
  Result<File> given_up = create_unnamed_file(machine_, *dropped);
  if (!given_up && given_up.error() == error::invalid_function) {
    GTEST_SKIP() << "the host's file system makes no unnamed files";
  }
  ASSERT_TRUE(given_up);
  EXPECT_EQ(*given_up->write(bytes_of(std::string(60, 'x'))), 60u);
  ASSERT_TRUE(given_up->close());
  EXPECT_TRUE(std::filesystem::is_empty(temporary_.path("d")));

  Result<File> named = create_unnamed_file(machine_, *kept);
  ASSERT_TRUE(named);
  EXPECT_EQ(*named->write(bytes_of(std::string(70, 'k'))), 70u);  // the 60 given up are free
  EXPECT_FALSE(resolve_path(machine_, "D:\\KEPT.DAT")->exists);
  ASSERT_TRUE(name_unnamed_file(*named, *kept));
  ASSERT_TRUE(named->close());
  EXPECT_EQ(temporary_.read_file("d/KEPT.DAT"), std::string(70, 'k'));
  EXPECT_TRUE(resolve_path(machine_, "D:\\kept.dat")->exists);

  temporary_.write_file("d/DROPPED.DAT", "another program's");
  Result<File> late = create_unnamed_file(machine_, *dropped);
  ASSERT_TRUE(late);
  EXPECT_EQ(name_unnamed_file(*late, *dropped).error(), error::access_denied);
  EXPECT_EQ(temporary_.read_file("d/DROPPED.DAT"), "another program's");
}

TEST_F(FilesTest, Directories) {
  EXPECT_EQ(make_directory(machine_, "c:\\qv").error(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(temporary_.path("c/QV")));
  EXPECT_EQ(make_directory(machine_, "C:\\QV").error(), 5);
  EXPECT_EQ(make_directory(machine_, "C:\\NO\\SUB").error(), 3);
  EXPECT_EQ(*file_attributes(machine_, "C:\\QV"), attribute::directory);

  EXPECT_EQ(change_directory(machine_, "\\qv").error(), 0);
  EXPECT_EQ(current_directory(machine_, 'C'), "C:\\QV");
  EXPECT_EQ(remove_directory(machine_, "C:\\QV").error(), 16);
  EXPECT_EQ(change_directory(machine_, "..").error(), 0);
  temporary_.write_file("c/QV/FILE", "");
  EXPECT_EQ(remove_directory(machine_, "C:\\QV").error(), 5);
  std::filesystem::remove(temporary_.path("c/QV/FILE"));
  EXPECT_EQ(remove_directory(machine_, "C:\\QV").error(), 0);
  EXPECT_EQ(remove_directory(machine_, "C:\\QV").error(), 3);
  EXPECT_EQ(remove_directory(machine_, "C:\\").error(), 5);
  EXPECT_EQ(change_directory(machine_, "C:\\NOPE").error(), 3);
}

TEST_F(FilesTest, ChangingDirectoryWithADriveLetterChangesTheDrive) {
  std::filesystem::create_directories(temporary_.path("d/data"));
  EXPECT_EQ(change_directory(machine_, "D:\\DATA").error(), 0);
  EXPECT_EQ(machine_.current_drive(), 'D');
  EXPECT_EQ(current_directory(machine_, 'D'), "D:\\DATA");
  EXPECT_EQ(change_directory(machine_, "C:").error(), 0);
  EXPECT_EQ(machine_.current_drive(), 'C');
  // Relative paths now start in C:\, while D keeps its own current directory.
  EXPECT_EQ(change_directory(machine_, "D:..").error(), 0);
  EXPECT_EQ(machine_.current_drive(), 'D');
  EXPECT_EQ(current_directory(machine_, 'D'), "D:\\");
}

TEST_F(FilesTest, SettingTheCurrentDrive) {
  EXPECT_EQ(set_current_drive(machine_, 'd').error(), 0);
  EXPECT_EQ(machine_.current_drive(), 'D');
  EXPECT_EQ(set_current_drive(machine_, 'Q').error(), 15);
  EXPECT_EQ(machine_.current_drive(), 'D');
}

}  // namespace
}  // namespace dos

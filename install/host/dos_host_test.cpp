#include "install/host/dos_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/test_machine.h"

namespace install {
namespace {

using dos::test_support::ScopedVariable;
using dos::test_support::TemporaryMachine;

std::span<const std::byte> bytes_of(std::string_view text) {
  return std::as_bytes(std::span<const char>(text.data(), text.size()));
}

// A machine with a fixed disk C, a small disk D and floppy drive A, and a headless host on it
// (an empty key script, no transcript), so that no test needs a terminal.
class DosHostTest : public ::testing::Test {
 protected:
  DosHostTest()
      : machine_dir_("[drives]\na = disks/one disks/two\nc = c\nd = d\n[capacity]\nd = 100\n") {
    machine_dir_.write_file("disks/one/.label", "QV DISK 1\n");
    host_ = start_host("/u  /DX");
  }

  std::unique_ptr<DosHost> start_host(std::string tail) {
    DosHost::StartResult started = DosHost::start(machine_dir_.machine(), std::move(tail));
    EXPECT_TRUE(started.host) << started.error;
    return std::move(started.host);
  }

  std::string read_all(int handle) {
    std::string contents;
    std::vector<std::byte> buffer(7);
    for (;;) {
      const std::size_t read = host().read_block(handle, buffer);
      if (read == 0) return contents;
      contents.append(reinterpret_cast<const char*>(buffer.data()), read);
    }
  }

  DosHost& host() { return *host_; }

  ScopedVariable keys_{"DOS_KEYS", ""};
  ScopedVariable transcript_{"DOS_TRANSCRIPT", std::nullopt};
  TemporaryMachine machine_dir_;
  std::unique_ptr<DosHost> host_;
};

TEST_F(DosHostTest, ParametersAreTheWordsOfTheCommandTail) {
  EXPECT_EQ(host().parameter_count(), 2);
  EXPECT_EQ(host().parameter(1), "/u");
  EXPECT_EQ(host().parameter(2), "/DX");
  EXPECT_EQ(host().parameter(3), "");
}

TEST_F(DosHostTest, WindowAndCursorCountFromOne) {
  host().set_window({7, 7, 74, 13});
  EXPECT_EQ(host().window(), (WindowCorners{7, 7, 74, 13}));
  EXPECT_EQ(host().cursor_column(), 1);
  host().set_text_colours(14, 1);
  host().write("ab");
  host().end_line();
  host().write_number(-42);
  EXPECT_EQ(host().cursor_column(), 4);
  EXPECT_EQ(host().cursor_row(), 2);
  const std::span<std::uint8_t> memory = host().screen_memory(0xB800);
  const std::size_t cell = (6 * 80 + 6) * 2;
  EXPECT_EQ(memory[cell], 'a');
  EXPECT_EQ(memory[cell + 1], 0x1E);
  EXPECT_EQ(memory[cell + 160], '-');
}

TEST_F(DosHostTest, ScreenMemoryAnswersOnlyAtTheSegmentOfTheVideoMode) {
  EXPECT_EQ(host().video_mode(), 3);
  EXPECT_EQ(host().screen_memory(0xB800).size(), 4000u);
  EXPECT_TRUE(host().screen_memory(0xB000).empty());
}

TEST_F(DosHostTest, FilesOpenCreateReadWriteAndDelete) {
  machine_dir_.write_file("c/QV/VERS.DAT", "V3.2\r\n");
  const OpenedFile opened = host().open_file("c:\\qv\\vers.dat", FileAccess::read_write);
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(read_all(opened.handle), "V3.2\r\n");
  host().close_file(opened.handle);

  const OpenedFile created = host().create_file("C:\\QV\\new.dat");
  ASSERT_TRUE(created.ok());
  EXPECT_EQ(host().write_block(created.handle, bytes_of("hello")), 5u);
  host().write_text(created.handle, " world\r\n\x1a");
  host().close_file(created.handle);
  EXPECT_EQ(machine_dir_.read_file("c/QV/NEW.DAT"), "hello world\r\n\x1a");

  EXPECT_EQ(host().delete_file("C:\\QV\\NEW.DAT"), 0);
  EXPECT_FALSE(machine_dir_.exists("c/QV/NEW.DAT"));
}

struct OpenErrorCase {
  const char* name;
  FileAccess access;
  int error;
};

TEST_F(DosHostTest, OpenReportsDosErrorCodes) {
  machine_dir_.write_file("c/LOCKED.DAT", "x");
  std::filesystem::permissions(machine_dir_.path("c/LOCKED.DAT"),
                               std::filesystem::perms::owner_read);
  machine_dir_.write_file("c/QV/X", "");
  const OpenErrorCase cases[] = {
      {"C:\\NONE.DAT", FileAccess::read_write, 2},
      {"C:\\NODIR\\X.DAT", FileAccess::read_write, 3},
      {"C:\\LOCKED.DAT", FileAccess::read_write, 5},
      {"C:\\QV", FileAccess::read_write, 5},
      {"Q:\\X.DAT", FileAccess::read, 15},
  };
  for (const OpenErrorCase& test : cases) {
    EXPECT_EQ(host().open_file(test.name, test.access).error, test.error) << test.name;
  }
  const OpenedFile read_only = host().open_file("C:\\LOCKED.DAT", FileAccess::read);
  EXPECT_TRUE(read_only.ok());
  host().close_file(read_only.handle);
}

TEST_F(DosHostTest, TextLinesFollowTheDosRules) {
  const std::string long_line(300, 'L');
  machine_dir_.write_file("c/LINES.TXT",
                          "one\r\ntwo\rthree\nstill three\r\r\n" + long_line + "\r\nlast");
  const OpenedFile opened = host().open_file("C:\\LINES.TXT", FileAccess::read);
  ASSERT_TRUE(opened.ok());
  std::vector<std::string> lines;
  while (std::optional<std::string> line = host().read_line(opened.handle)) lines.push_back(*line);
  host().close_file(opened.handle);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three\nstill three", "",
                                             std::string(255, 'L'), "last"}));
}

TEST_F(DosHostTest, CtrlZEndsATextFile) {
  machine_dir_.write_file("c/Z.TXT", "kept\r\n\x1aignored\r\n");
  const OpenedFile opened = host().open_file("C:\\Z.TXT", FileAccess::read);
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(host().read_line(opened.handle), "kept");
  EXPECT_EQ(host().read_line(opened.handle), std::nullopt);
  host().close_file(opened.handle);
}

TEST_F(DosHostTest, DirectoriesMakeChangeAndCurrent) {
  EXPECT_EQ(host().current_directory(), "C:\\");
  EXPECT_EQ(host().make_directory("C:\\QV"), 0);
  EXPECT_EQ(host().make_directory("C:\\NODIR\\BIN"), 3);
  EXPECT_EQ(host().change_directory("C:\\QV"), 0);
  EXPECT_EQ(host().current_directory(), "C:\\QV");
  EXPECT_EQ(host().change_directory("C:\\NONE"), 3);
  EXPECT_EQ(host().change_directory("A:"), 0);
  EXPECT_EQ(host().current_directory(), "A:\\");
}

TEST_F(DosHostTest, FindFirstGivesTheVolumeLabelOrAnError) {
  const std::optional<FoundFile> label = host().find_first("A:\\*.*", volume_label_attribute);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->name, "QV DISK 1");
  EXPECT_EQ(host().last_host_error(), 0);

  EXPECT_FALSE(host().find_first("C:\\*.*", volume_label_attribute));
  EXPECT_NE(host().last_host_error(), 0);

  machine_dir_.machine().eject_disk('A');
  EXPECT_FALSE(host().find_first("A:\\*.*", volume_label_attribute));
  EXPECT_EQ(host().last_host_error(), 152);
}

TEST_F(DosHostTest, FindFirstFindsFiles) {
  machine_dir_.write_file("c/QV/TBLSCAN.DAT", "OK\r\n");
  const std::optional<FoundFile> found = host().find_first("C:\\QV\\TBL*.*", 0);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "TBLSCAN.DAT");
  EXPECT_EQ(found->size, 4u);
  EXPECT_EQ(host().last_host_error(), 0);
}

TEST_F(DosHostTest, FreeSpaceOfDrives) {
  EXPECT_EQ(host().free_space(4), 100);
  EXPECT_EQ(host().free_space(5), -1);
  EXPECT_GT(host().free_space(3), 0);
}

TEST_F(DosHostTest, HeapIsTheInstallersBudget) {
  std::optional<HeapBlock> all = host().take_heap(73728);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 73728u);
  EXPECT_FALSE(host().take_heap(1));
  all.reset();
  EXPECT_TRUE(host().take_heap(32768));
}

TEST_F(DosHostTest, RunProgramLeavesErrorAndExitCode) {
  machine_dir_.write_program("c/TOOL.COM", "#!/bin/sh\nexit 3\n");
  host().run_program("C:\\TOOL.COM", "");
  EXPECT_EQ(host().last_host_error(), 0);
  EXPECT_EQ(host().program_exit_code(), 3);

  host().run_program("C:\\MISSING.COM", "");
  EXPECT_EQ(host().last_host_error(), 2);
}

TEST_F(DosHostTest, SwapSpawnRunsTheProgramAndLeavesTheHostErrorAlone) {
  machine_dir_.write_program("c/TOOL.COM", "#!/bin/sh\nexit 4\n");
  host().run_program("C:\\MISSING.COM", "");
  EXPECT_EQ(host().swap_spawn("C:\\TOOL.COM", "", 0), -1);  // not set up yet
  host().swap_spawn_init(".", 255, 20, 0);
  host().swap_interrupt_vectors();
  EXPECT_EQ(host().swap_spawn("C:\\TOOL.COM", "", 0), 4);
  host().swap_interrupt_vectors();
  EXPECT_EQ(host().last_host_error(), 2);
}

using DosHostDeathTest = DosHostTest;

TEST_F(DosHostDeathTest, IoErrorStopReportsAndExitsWithTheNumber) {
  EXPECT_EXIT(host().io_error_stop(101), ::testing::ExitedWithCode(101), "Runtime error 101");
}

TEST_F(DosHostDeathTest, EndProgramExitsWithTheCode) {
  EXPECT_EXIT(host().end_program(1), ::testing::ExitedWithCode(1), "");
}

TEST_F(DosHostDeathTest, ReadingAClosedFileIsRuntimeError103) {
  EXPECT_EXIT(host().read_line(42), ::testing::ExitedWithCode(103), "Runtime error 103");
}

// A text file on a full disk is a write error, unlike a block write, which reports how much
// it could write.
TEST_F(DosHostDeathTest, TextOnAFullDiskIsRuntimeError101) {
  const OpenedFile created = host().create_file("D:\\FULL.TXT");
  ASSERT_TRUE(created.ok());
  EXPECT_EQ(host().write_block(created.handle, bytes_of(std::string(60, 'b'))), 60u);
  EXPECT_EXIT(host().write_text(created.handle, std::string(60, 't')),
              ::testing::ExitedWithCode(101), "Runtime error 101");
  host().close_file(created.handle);
}

}  // namespace
}  // namespace install

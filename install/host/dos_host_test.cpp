#include "install/host/dos_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"

namespace install {
namespace {

using dos::test_support::ScopedVariable;
using dos::test_support::TemporaryMachine;

std::span<const std::byte> bytes_of(std::string_view text) {
  return std::as_bytes(std::span<const char>(text.data(), text.size()));
}

// A machine with a fixed disk C (also reached as drive G), a small disk D and floppy drive A,
// and a headless host on it (an empty key script, no transcript), so that no test needs a
// terminal.
class DosHostTest : public ::testing::Test {
 protected:
  DosHostTest()
      : machine_dir_(
            "[machine]\nbase_memory_kb = 639\nextended_memory_kb = 65535\n"
            "[drives]\na = disks/one disks/two\nc = c\nd = d\ng = c\n[capacity]\nd = 100\n") {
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
  host().write("-42");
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
  EXPECT_TRUE(host().write_all(created.handle, " world\r\n\x1a"));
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

TEST_F(DosHostTest, CmosHoldsTheMemoryOfTheMachine) {
  EXPECT_EQ(host().read_cmos(0x15), 639 & 0xFF);
  EXPECT_EQ(host().read_cmos(0x16), 639 >> 8);
  EXPECT_EQ(host().read_cmos(0x17), 0xFF);
  EXPECT_EQ(host().read_cmos(0x18), 0xFF);
}

TEST_F(DosHostTest, FilePresentAsksOnlyForReading) {
  machine_dir_.write_file("c/QV/MARK.DAT", "x");
  machine_dir_.write_file("c/QV/LOCKED.DAT", "x");
  std::filesystem::permissions(machine_dir_.path("c/QV/LOCKED.DAT"),
                               std::filesystem::perms::owner_read);
  const std::pair<const char*, bool> cases[] = {
      {"C:\\QV\\MARK.DAT", true},
      {"c:\\qv\\mark.dat", true},
      {"C:\\QV\\LOCKED.DAT", true},
      {"C:\\QV", false},
      {"C:\\QV\\NONE.DAT", false},
      {"C:\\NODIR\\X.DAT", false},
      {"NUL", false},
      {"Q:\\X.DAT", false},
      {"A:\\X.DAT", false},
  };
  for (const auto& [name, present] : cases) EXPECT_EQ(host().file_present(name), present) << name;
  EXPECT_EQ(machine_dir_.read_file("c/QV/MARK.DAT"), "x");
}

TEST_F(DosHostTest, SameFileComparesWhatTheNamesLeadTo) {
  machine_dir_.write_file("c/QV/REAL.DAT", "x");
  machine_dir_.write_file("c/QV/OTHER.DAT", "x");
  std::filesystem::create_symlink("QV/REAL.DAT", machine_dir_.path("c/LINK.DAT"));
  ASSERT_EQ(host().change_directory("C:\\QV"), 0);
  struct SameCase {
    const char* first;
    const char* second;
    bool same;
  };
  const SameCase cases[] = {
      {"C:\\QV\\REAL.DAT", "c:\\qv\\real.dat", true},
      {"REAL.DAT", "C:\\QV\\REAL.DAT", true},
      {"C:..\\QV\\.\\REAL.DAT", "C:\\QV\\REAL.DAT", true},
      {"G:\\QV\\REAL.DAT", "C:\\QV\\REAL.DAT", true},
      {"C:\\LINK.DAT", "C:\\QV\\REAL.DAT", true},
      {"C:\\QV\\OTHER.DAT", "C:\\QV\\REAL.DAT", false},
      {"C:\\QV\\NONE.DAT", "C:\\QV\\NONE.DAT", false},
      {"C:\\QV", "C:\\QV", false},
      {"NUL", "NUL", false},
  };
  for (const SameCase& test : cases) {
    EXPECT_EQ(host().same_file(test.first, test.second), test.same)
        << test.first << " " << test.second;
    EXPECT_EQ(host().same_file(test.second, test.first), test.same)
        << test.second << " " << test.first;
  }
}

TEST_F(DosHostTest, AReplacementTakesTheTargetsPlaceOnlyWhenCommitted) {
  machine_dir_.write_file("c/AUTOEXEC.BAT", "old\r\n");
  const OpenedFile replacement = host().create_replacement("C:\\autoexec.bat");
  ASSERT_TRUE(replacement.ok());
  EXPECT_TRUE(host().write_all(replacement.handle, "new\r\n\x1a"));
  // Until the commit no DOS name reaches the new file, and the target is as it was.
  const std::optional<FoundFile> first = host().find_first("C:\\*.*", 0x16);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "AUTOEXEC.BAT");
  EXPECT_EQ(machine_dir_.read_file("c/AUTOEXEC.BAT"), "old\r\n");
  EXPECT_EQ(host().commit_replacement(replacement.handle), 0);
  EXPECT_EQ(machine_dir_.read_file("c/AUTOEXEC.BAT"), "new\r\n\x1a");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine_dir_.path("c")),
                          std::filesystem::directory_iterator()),
            1);

  const OpenedFile fresh = host().create_replacement("C:\\CONFIG.SYS");
  ASSERT_TRUE(fresh.ok());
  EXPECT_TRUE(host().write_all(fresh.handle, "FILES=45\r\n"));
  EXPECT_EQ(host().commit_replacement(fresh.handle), 0);
  EXPECT_EQ(machine_dir_.read_file("c/CONFIG.SYS"), "FILES=45\r\n");
}

TEST_F(DosHostTest, ADiscardedReplacementLeavesTheTargetAndNothingElse) {
  machine_dir_.write_file("c/AUTOEXEC.BAT", "old\r\n");
  const OpenedFile discarded = host().create_replacement("C:\\AUTOEXEC.BAT");
  ASSERT_TRUE(discarded.ok());
  EXPECT_TRUE(host().write_all(discarded.handle, "new"));
  host().discard_replacement(discarded.handle);
  const OpenedFile closed = host().create_replacement("C:\\AUTOEXEC.BAT");
  ASSERT_TRUE(closed.ok());
  host().close_file(closed.handle);  // closed without a commit: thrown away too
  EXPECT_EQ(machine_dir_.read_file("c/AUTOEXEC.BAT"), "old\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine_dir_.path("c")),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(DosHostTest, AReplacementOnAFullDiskLeavesTheTargetAsItWas) {
  machine_dir_.write_file("d/CONFIG.SYS", std::string(60, 'o'));
  const OpenedFile replacement = host().create_replacement("D:\\CONFIG.SYS");
  ASSERT_TRUE(replacement.ok());
  EXPECT_FALSE(host().write_all(replacement.handle, std::string(60, 'n')));
  host().discard_replacement(replacement.handle);
  EXPECT_EQ(machine_dir_.read_file("d/CONFIG.SYS"), std::string(60, 'o'));
  EXPECT_EQ(host().free_space(4), 40);
}

TEST_F(DosHostTest, AReplacementThroughAHostLinkReplacesTheLinkedFile) {
  machine_dir_.write_file("c/QV/REAL.DAT", "old");
  std::filesystem::create_symlink("QV/REAL.DAT", machine_dir_.path("c/LINK.DAT"));
  const OpenedFile replacement = host().create_replacement("C:\\LINK.DAT");
  ASSERT_TRUE(replacement.ok());
  EXPECT_TRUE(host().write_all(replacement.handle, "new"));
  EXPECT_EQ(host().commit_replacement(replacement.handle), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(machine_dir_.path("c/LINK.DAT")));
  EXPECT_EQ(machine_dir_.read_file("c/QV/REAL.DAT"), "new");
}

TEST_F(DosHostTest, AReplacementIsRefusedWhereTheTargetCannotBeWritten) {
  machine_dir_.write_file("c/LOCKED.SYS", "x");
  std::filesystem::permissions(machine_dir_.path("c/LOCKED.SYS"),
                               std::filesystem::perms::owner_read);
  machine_dir_.write_file("c/QV/X", "");
  const std::pair<const char*, int> cases[] = {
      {"C:\\LOCKED.SYS", 5}, {"C:\\QV", 5}, {"C:\\", 5},        {"NUL", 5},
      {"C:\\NODIR\\X", 3},   {"Q:\\X", 15}, {"C:\\QV\\*.*", 2},
  };
  for (const auto& [target, error] : cases) {
    EXPECT_EQ(host().create_replacement(target).error, error) << target;
  }
  // A target made read-only while its replacement was written stays as it was.
  machine_dir_.write_file("c/LATE.SYS", "old");
  const OpenedFile late = host().create_replacement("C:\\LATE.SYS");
  ASSERT_TRUE(late.ok());
  EXPECT_TRUE(host().write_all(late.handle, "new"));
  std::filesystem::permissions(machine_dir_.path("c/LATE.SYS"), std::filesystem::perms::owner_read);
  EXPECT_EQ(host().commit_replacement(late.handle), 5);
  EXPECT_EQ(machine_dir_.read_file("c/LATE.SYS"), "old");
  EXPECT_FALSE(host().find_first("C:\\.*", 0));
}

TEST_F(DosHostTest, WriteAllReportsAFullDiskInsteadOfStopping) {
  const OpenedFile created = host().create_file("D:\\FULL.DAT");
  ASSERT_TRUE(created.ok());
  EXPECT_TRUE(host().write_all(created.handle, std::string(60, 'a')));
  EXPECT_FALSE(host().write_all(created.handle, std::string(60, 'b')));
  host().close_file(created.handle);
  EXPECT_EQ(machine_dir_.read_file("d/FULL.DAT").size(), 100u);
}

TEST_F(DosHostTest, HeapBlocksLieAboveTheFirst4096Bytes) {
  std::vector<HeapBlock> blocks;
  std::vector<std::uint32_t> addresses;
  for (std::size_t bytes : {0, 1, 24, 32768, 16384}) {
    std::optional<HeapBlock> block = host().take_heap(bytes);
    ASSERT_TRUE(block);
    EXPECT_GT(block->linear_address(), 4096u);
    for (std::uint32_t address : addresses) EXPECT_NE(block->linear_address(), address);
    addresses.push_back(block->linear_address());
    blocks.push_back(std::move(*block));
  }
  // A block given back makes room for another at the same place.
  const std::uint32_t freed = blocks[3].linear_address();
  blocks.erase(blocks.begin() + 3);
  std::optional<HeapBlock> again = host().take_heap(32768);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->linear_address(), freed);
}

using DosHostDeathTest = DosHostTest;

// A program that ends, by its own choice or on an error, leaves no half-written replacement.
TEST_F(DosHostDeathTest, AnEndWhileReplacingLeavesTheTargetAndNothingElse) {
  machine_dir_.write_file("c/CONFIG.SYS", "FILES=20\r\n");
  EXPECT_EXIT(
      {
        const OpenedFile replacement = host().create_replacement("C:\\CONFIG.SYS");
        if (replacement.ok() && host().write_all(replacement.handle, "FILES"))
          host().end_program(1);
        std::exit(2);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        const OpenedFile replacement = host().create_replacement("C:\\CONFIG.SYS");
        if (replacement.ok() && host().write_all(replacement.handle, "FILES")) {
          host().read_line(42);
        }
        std::exit(2);
      },
      ::testing::ExitedWithCode(103), "Runtime error 103");
  EXPECT_EQ(machine_dir_.read_file("c/CONFIG.SYS"), "FILES=20\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(machine_dir_.path("c")),
                          std::filesystem::directory_iterator()),
            1);
}

// Killed half way through its replacement, the program leaves its target as it was and no
// file that a DOS name reaches.
TEST_F(DosHostDeathTest, AKillWhileReplacingLeavesTheTargetAsItWas) {
  machine_dir_.write_file("c/CONFIG.SYS", "FILES=20\r\n");
  EXPECT_EXIT(
      {
        const OpenedFile replacement = host().create_replacement("C:\\CONFIG.SYS");
        if (replacement.ok() && host().write_all(replacement.handle, "FILES")) raise(SIGKILL);
        std::exit(1);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(machine_dir_.read_file("c/CONFIG.SYS"), "FILES=20\r\n");
  const std::optional<FoundFile> first = host().find_first("C:\\*.*", 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "CONFIG.SYS");
  EXPECT_EQ(host().delete_file("C:\\CONFIG.SYS"), 0);
  EXPECT_FALSE(host().find_first("C:\\*.*", 0));
}

// What a killed program left beside a target is removed by the next replacement made in its
// directory; a replacement that a running program holds, and other host files, are kept.
TEST_F(DosHostTest, AReplacementRemovesWhatAKilledProgramLeftInItsDirectory) {
  for (const char* name : {"c/.AUTOEXEC.BAT.4242.0", "c/.CONFIG.SYS.17.3", "c/.CONFIG.SYS.17.9",
                           "c/.keep", "c/.CONFIG.SYS.x.0", "c/QV/.CONFIG.SYS.17.0"}) {
    machine_dir_.write_file(name, "half written");
  }
  const int held = open(machine_dir_.path("c/.CONFIG.SYS.17.9").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const OpenedFile replacement = host().create_replacement("C:\\CONFIG.SYS");
  ASSERT_TRUE(replacement.ok());
  EXPECT_TRUE(host().write_all(replacement.handle, "FILES=45\r\n"));
  EXPECT_EQ(host().commit_replacement(replacement.handle), 0);
  close(held);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(machine_dir_.path("c"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".CONFIG.SYS.17.9", ".CONFIG.SYS.x.0", ".keep",
                                             "CONFIG.SYS", "QV"}));
  EXPECT_TRUE(machine_dir_.exists("c/QV/.CONFIG.SYS.17.0"));
  EXPECT_EQ(machine_dir_.read_file("c/CONFIG.SYS"), "FILES=45\r\n");
}

TEST_F(DosHostDeathTest, IoErrorStopReportsAndExitsWithTheNumber) {
  EXPECT_EXIT(host().io_error_stop(101), ::testing::ExitedWithCode(101), "Runtime error 101");
}

TEST_F(DosHostDeathTest, EndProgramExitsWithTheCode) {
  EXPECT_EXIT(host().end_program(1), ::testing::ExitedWithCode(1), "");
}

TEST_F(DosHostDeathTest, ReadingAClosedFileIsRuntimeError103) {
  EXPECT_EXIT(host().read_line(42), ::testing::ExitedWithCode(103), "Runtime error 103");
}

}  // namespace
}  // namespace install

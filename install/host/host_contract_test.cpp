// The contract of the installer's host, held to the same cases on the DOS machine and on the
// test host that the installer's unit tests use, so that what the test host adds on top of the
// machine (its keys, its record, its faults) changes none of the machine's answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/testing/test_machine.h"
#include "install/host/dos_host.h"
#include "install/host/testing/test_host.h"

namespace install {
namespace {

using dos::test_support::ScopedVariable;
using dos::test_support::TemporaryMachine;

// Every test starts from one world on either host: floppy drive A holding the disk labelled
// "QV DISK 1", a fixed disk C (current, at its root), a disk D of 100 bytes, and 639 KB of
// base and 65535 KB of extended memory. Names in the set-up calls are full DOS names.

// The world on a DOS machine in a temporary directory, with a headless console.
class MachineWorld {
 public:
  static constexpr const char* name = "DosHost";

  MachineWorld()
      : machine_(
            "[machine]\nbase_memory_kb = 639\nextended_memory_kb = 65535\n"
            "[drives]\na = disks/one\nc = c\nd = d\n[capacity]\nd = 100\n") {
    machine_.write_file("disks/one/.label", "QV DISK 1\n");
  }

  Host& host() {
    if (!host_) {
      DosHost::StartResult started = DosHost::start(machine_.machine(), "");
      if (!started.host) ADD_FAILURE() << started.error;
      host_ = std::move(started.host);
    }
    return *host_;
  }
  // The keys of the run, as DOS_KEYS gives them; before the host is first used.
  void press_script(std::string_view script) {
    keys_.emplace("DOS_KEYS", std::string(script));
    host_.reset();
  }
  void add_directory(std::string_view name) {
    std::filesystem::create_directories(machine_.path(relative(name)));
  }
  void add_file(std::string_view name, std::string_view bytes, ReadOnly read_only = ReadOnly::no) {
    const std::filesystem::path file = machine_.path(relative(name));
    if (std::filesystem::exists(file)) {
      std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
    machine_.write_file(relative(name), bytes);
    if (read_only == ReadOnly::yes) {
      std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    }
  }
  std::optional<std::string> file(std::string_view name) const {
    if (!std::filesystem::is_regular_file(machine_.path(relative(name)))) return std::nullopt;
    return machine_.read_file(relative(name));
  }
  void eject(char letter) { machine_.machine().eject_disk(letter); }

 private:
  // "C:\QV\X.DAT" is c/QV/X.DAT under the machine directory; A's disk is disks/one.
  static std::string relative(std::string_view name) {
    std::string path =
        name[0] == 'A' ? "disks/one" : std::string(1, static_cast<char>(name[0] + 32));
    for (char character : name.substr(2)) path += character == '\\' ? '/' : character;
    return path;
  }

  std::optional<ScopedVariable> keys_{std::in_place, "DOS_KEYS", ""};
  ScopedVariable transcript_{"DOS_TRANSCRIPT", std::nullopt};
  TemporaryMachine machine_;
  std::unique_ptr<DosHost> host_;
};

// The same world on the unit tests' host.
class TestHostWorld {
 public:
  static constexpr const char* name = "TestHost";

  TestHostWorld() {
    test_host_.add_drive('A', "QV DISK 1");
    test_host_.add_drive('D');
    test_host_.set_capacity('D', 100);
    test_host_.base_memory_kb = 639;
    test_host_.extended_memory_kb = 65535;
  }

  Host& host() { return test_host_; }
  void press_script(std::string_view script) { test_host_.press_script(script); }
  void add_directory(std::string_view name) { test_host_.add_directory(name); }
  void add_file(std::string_view name, std::string_view bytes, ReadOnly read_only = ReadOnly::no) {
    test_host_.add_file(name, bytes, read_only);
  }
  std::optional<std::string> file(std::string_view name) { return test_host_.file(name); }
  void eject(char letter) { test_host_.eject_disk(letter); }

 private:
  TestHost test_host_;
};

template <class World>
class HostContract : public ::testing::Test {
 protected:
  Host& host() { return world_.host(); }

  // The first line of the file NAME, opened for reading; none when it cannot be opened.
  std::optional<std::string> first_line(std::string_view name) {
    const OpenedFile opened = host().open_file(name, FileAccess::read);
    if (!opened.ok()) return std::nullopt;
    std::optional<std::string> line = host().read_line(opened.handle);
    host().close_file(opened.handle);
    return line;
  }

  World world_;
};

struct WorldNames {
  template <class World>
  static std::string GetName(int) {
    return World::name;
  }
};

using Worlds = ::testing::Types<MachineWorld, TestHostWorld>;
TYPED_TEST_SUITE(HostContract, Worlds, WorldNames);

TYPED_TEST(HostContract, DirectoriesChangeWithDotsAndTrailingDots) {
  this->world_.add_directory("C:\\QV\\BIN");
  Host& host = this->host();
  EXPECT_EQ(host.change_directory("C:\\QV\\BIN"), 0);
  EXPECT_EQ(host.change_directory(".."), 0);
  EXPECT_EQ(host.current_directory(), "C:\\QV");
  EXPECT_EQ(host.change_directory("..\\..\\.."), 0);  // never above the root
  EXPECT_EQ(host.current_directory(), "C:\\");
  EXPECT_EQ(host.change_directory("qv.\\bin."), 0);
  EXPECT_EQ(host.current_directory(), "C:\\QV\\BIN");
  EXPECT_EQ(host.change_directory("\\"), 0);
  EXPECT_EQ(host.current_directory(), "C:\\");
  EXPECT_EQ(host.change_directory("C:\\NONE"), 3);
  EXPECT_EQ(host.change_directory("C:\\QV\\BIN\\.."), 0);
  EXPECT_EQ(host.current_directory(), "C:\\QV");

  EXPECT_EQ(host.make_directory("NEW."), 0);
  const std::optional<FoundFile> made = host.find_first("C:\\QV\\NEW", 0x10);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->name, "NEW");
  EXPECT_EQ(host.make_directory("C:\\QV\\NEW"), 5);
  EXPECT_EQ(host.make_directory("C:\\"), 5);
  EXPECT_EQ(host.make_directory("C:\\NODIR\\BIN"), 3);
}

TYPED_TEST(HostContract, NamesReachFilesByTheMachinesPathRules) {
  this->world_.add_file("C:\\QV\\X.DAT", "x");
  this->world_.add_directory("C:\\QV\\BIN");
  ASSERT_EQ(this->host().change_directory("C:\\QV\\BIN"), 0);
  for (const char* name :
       {"C:\\QV\\X.DAT", "c:\\qv\\x.dat", "..\\X.DAT", "C:..\\X.DAT", "\\QV\\X.DAT",
        "C:\\QV\\BIN\\..\\X.DAT", "C:\\QV.\\X.DAT.", "C:\\..\\QV\\.\\X.DAT", "C:/QV/X.DAT"}) {
    EXPECT_EQ(this->first_line(name), "x") << name;
  }
  const std::pair<const char*, int> refused[] = {
      {"X.DAT", 2}, {"C:\\QV\\X.DAT\\Y", 3}, {"C:\\QV|\\X.DAT", 3}, {"C:\\QV\\.X.DAT", 3},
      {"", 3},      {"1:\\X.DAT", 15},       {"Q:\\X.DAT", 15},     {"C:\\QV\\*.DAT", 2},
  };
  for (const auto& [name, error] : refused) {
    EXPECT_EQ(this->host().open_file(name, FileAccess::read).error, error) << name;
  }
}

TYPED_TEST(HostContract, DriveNumbersCountFromAWithZeroTheCurrentDrive) {
  Host& host = this->host();
  EXPECT_EQ(host.free_space(4), 100);
  EXPECT_EQ(host.change_directory("D:\\"), 0);
  EXPECT_EQ(host.current_directory(), "D:\\");
  EXPECT_EQ(host.free_space(0), 100);
  this->world_.add_file("D:\\X.DAT", std::string(30, 'x'));
  EXPECT_EQ(host.free_space(0), 70);
  for (int invalid : {2, 5, 26, 27, -1}) EXPECT_EQ(host.free_space(invalid), -1) << invalid;
  EXPECT_GE(host.free_space(1), 0);
  EXPECT_EQ(host.change_directory("A:"), 0);
  EXPECT_EQ(host.current_directory(), "A:\\");
  this->world_.eject('A');
  EXPECT_EQ(host.free_space(1), -1);
  EXPECT_EQ(host.change_directory("A:\\"), 152);
}

struct SearchCase {
  const char* pattern;
  std::uint8_t attributes;
  const char* name;  // nullptr: nothing found
  std::uint8_t found_attributes;
  int error;
};

TYPED_TEST(HostContract, SearchGivesNamesInOrderWithTheirAttributes) {
  this->world_.add_file("C:\\ZED.TXT", "zz");
  this->world_.add_file("C:\\A.TXT", "a");
  this->world_.add_file("C:\\RO.DAT", "r", ReadOnly::yes);
  this->world_.add_file("C:\\0DIR\\IN.TXT", "in");
  this->world_.add_file("C:\\TBLSCANB.BAT", "b");
  const SearchCase cases[] = {
      {"C:\\*.*", 0x10, "0DIR", 0x10, 0},
      {"C:\\*.*", 0, "A.TXT", 0x20, 0},
      {"c:\\r*.*", 0x10, "RO.DAT", 0x21, 0},
      {"C:\\Z?D.*", 0, "ZED.TXT", 0x20, 0},
      {"C:\\*.", 0x10, "0DIR", 0x10, 0},
      {"C:\\*.", 0, nullptr, 0, 18},
      {"C:\\0DIR\\*.*", 0, "IN.TXT", 0x20, 0},
      {"*.TXT", 0, "A.TXT", 0x20, 0},
      {"C:\\*.XYZ", 0, nullptr, 0, 18},
      {"C:\\NODIR\\*.*", 0, nullptr, 0, 3},
      {"C:\\A.TXT\\*.*", 0, nullptr, 0, 3},
      {"Q:\\*.*", 0, nullptr, 0, 15},
      {"A:\\*.*", 8, "QV DISK 1", 8, 0},
      {"C:\\*.*", 8, nullptr, 0, 18},
      // A pattern is cut to 8.3 as every name is.
      {"C:\\TBLSCANBATCH.BATCH", 0, "TBLSCANB.BAT", 0x20, 0},
      {"C:\\TBLSCANBX*.*", 0, "TBLSCANB.BAT", 0x20, 0},
      {"C:\\*.TXTX", 0, "A.TXT", 0x20, 0},
  };
  for (const SearchCase& test : cases) {
    const std::optional<FoundFile> found = this->host().find_first(test.pattern, test.attributes);
    EXPECT_EQ(this->host().last_host_error(), test.error) << test.pattern;
    ASSERT_EQ(found.has_value(), test.name != nullptr) << test.pattern;
    if (!found) continue;
    EXPECT_EQ(found->name, test.name) << test.pattern;
    EXPECT_EQ(found->attributes, test.found_attributes) << test.pattern;
  }
  EXPECT_EQ(this->host().find_first("C:\\A.TXT", 0)->size, 1u);
  this->world_.eject('A');
  EXPECT_FALSE(this->host().find_first("A:\\*.*", 8));
  EXPECT_EQ(this->host().last_host_error(), 152);
  EXPECT_FALSE(this->host().find_first("A:\\*.*", 0));
  EXPECT_EQ(this->host().last_host_error(), 152);
}

TYPED_TEST(HostContract, TextLinesEndAtCarriageReturnsAndCtrlZ) {
  const std::string long_line(300, 'L');
  this->world_.add_file("C:\\LINES.TXT", "one\r\ntwo\rthree\nstill three\r\r\n" + long_line +
                                             "\r\n" + std::string(255, 'M') +
                                             "\r\nlast\x1a"
                                             "after");
  const OpenedFile opened = this->host().open_file("C:\\LINES.TXT", FileAccess::read);
  ASSERT_TRUE(opened.ok());
  std::vector<std::string> lines;
  while (std::optional<std::string> line = this->host().read_line(opened.handle)) {
    lines.push_back(*line);
  }
  this->host().close_file(opened.handle);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"one", "two", "three\nstill three", "", std::string(255, 'L'),
                                      std::string(255, 'M'), "last"}));
  this->world_.add_file("C:\\Z.TXT",
                        "\x1a"
                        "after\r\n");
  const OpenedFile ended = this->host().open_file("C:\\Z.TXT", FileAccess::read);
  ASSERT_TRUE(ended.ok());
  EXPECT_EQ(this->host().read_line(ended.handle), std::nullopt);
  this->host().close_file(ended.handle);
}

TYPED_TEST(HostContract, OpenCreateAndDeleteGiveDosErrorCodes) {
  this->world_.add_file("C:\\LOCKED.DAT", "x", ReadOnly::yes);
  this->world_.add_file("C:\\QV\\X", "");
  Host& host = this->host();
  struct OpenCase {
    const char* name;
    FileAccess access;
    int error;
  };
  const OpenCase opens[] = {
      {"C:\\NONE.DAT", FileAccess::read_write, 2},   {"C:\\NODIR\\X.DAT", FileAccess::read, 3},
      {"C:\\LOCKED.DAT", FileAccess::read_write, 5}, {"C:\\LOCKED.DAT", FileAccess::read, 0},
      {"C:\\QV", FileAccess::read_write, 5},         {"C:\\", FileAccess::read, 5},
      {"Q:\\X.DAT", FileAccess::read, 15},           {"NUL", FileAccess::read_write, 0},
  };
  for (const OpenCase& test : opens) {
    const OpenedFile opened = host.open_file(test.name, test.access);
    EXPECT_EQ(opened.error, test.error) << test.name;
    if (opened.ok()) host.close_file(opened.handle);
  }
  const std::pair<const char*, int> creates[] = {
      {"C:\\LOCKED.DAT", 5}, {"C:\\QV", 5}, {"C:\\NODIR\\X", 3}, {"C:\\*.DAT", 2}, {"Q:\\X", 15}};
  for (const auto& [name, error] : creates) EXPECT_EQ(host.create_file(name).error, error) << name;

  const OpenedFile created = host.create_file("c:\\new.dat");
  ASSERT_TRUE(created.ok());
  EXPECT_TRUE(host.write_all(created.handle, "abc"));
  host.close_file(created.handle);
  EXPECT_EQ(this->world_.file("C:\\NEW.DAT"), "abc");
  const OpenedFile reopened = host.open_file("C:\\NEW.DAT", FileAccess::read);
  ASSERT_TRUE(reopened.ok());
  std::vector<std::byte> read_back(8);
  EXPECT_EQ(host.try_read_block(reopened.handle, read_back), std::optional<std::size_t>(3));
  EXPECT_EQ(host.try_read_block(reopened.handle, read_back), std::optional<std::size_t>(0));
  host.close_file(reopened.handle);
  const OpenedFile emptied = host.create_file("C:\\NEW.DAT");
  ASSERT_TRUE(emptied.ok());
  host.close_file(emptied.handle);
  EXPECT_EQ(this->world_.file("C:\\NEW.DAT"), "");

  const OpenedFile device = host.open_file("NUL", FileAccess::read_write);
  ASSERT_TRUE(device.ok());
  EXPECT_TRUE(host.write_all(device.handle, "gone"));
  std::vector<std::byte> buffer(8);
  EXPECT_EQ(host.read_block(device.handle, buffer), 0u);
  host.close_file(device.handle);

  const std::pair<const char*, int> deletes[] = {
      {"C:\\NONE", 2}, {"C:\\QV", 5}, {"C:\\LOCKED.DAT", 5}, {"C:\\NODIR\\X", 3},
      {"NUL", 5},      {"Q:\\X", 15}, {"C:\\NEW.DAT", 0},    {"C:\\NEW.DAT", 2},
  };
  for (const auto& [name, error] : deletes) EXPECT_EQ(host.delete_file(name), error) << name;
  EXPECT_EQ(this->world_.file("C:\\LOCKED.DAT"), "x");

  this->world_.eject('A');
  EXPECT_EQ(host.open_file("A:\\X.DAT", FileAccess::read).error, 152);
  EXPECT_EQ(host.create_file("A:\\X.DAT").error, 152);
  EXPECT_EQ(host.delete_file("A:\\X.DAT"), 152);
  EXPECT_EQ(host.make_directory("A:\\QV"), 152);
}

TYPED_TEST(HostContract, HeapIsTheInstallersBudgetAboveTheFirst4096Bytes) {
  Host& host = this->host();
  std::optional<HeapBlock> all = host.take_heap(73728);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 73728u);
  EXPECT_GT(all->linear_address(), 4096u);
  EXPECT_FALSE(host.take_heap(1));
  all.reset();
  std::optional<HeapBlock> buffer = host.take_heap(32768);
  std::optional<HeapBlock> line = host.take_heap(24);
  ASSERT_TRUE(buffer && line);
  EXPECT_GT(line->linear_address(), 4096u);
  EXPECT_NE(line->linear_address(), buffer->linear_address());
}

TYPED_TEST(HostContract, SwapSpawnBeforeItsSetUpRunsNothing) {
  EXPECT_EQ(this->host().swap_spawn("C:\\TOOL.COM", "", 0), -1);
  EXPECT_EQ(this->host().last_host_error(), 0);
}

// Keys come as the program waits for them: only the second code of an extended key is
// already waiting.
TYPED_TEST(HostContract, AnExtendedKeyLeavesItsSecondCodeWaiting) {
  this->world_.press_script("{Ins}r{F9}{Enter}");
  Host& host = this->host();
  const std::uint8_t expected[] = {0, 0x52, 'r', 0, 0x43, 13};
  const bool waiting_after[] = {true, false, false, true, false, false};
  for (std::size_t index = 0; index < std::size(expected); ++index) {
    EXPECT_EQ(host.read_key(), expected[index]) << index;
    EXPECT_EQ(host.key_waiting(), waiting_after[index]) << index;
  }
}

TYPED_TEST(HostContract, CmosGivesTheMemoryInKilobytes) {
  Host& host = this->host();
  EXPECT_EQ(host.read_cmos(0x15) + 256 * host.read_cmos(0x16), 639);
  EXPECT_EQ(host.read_cmos(0x17) + 256 * host.read_cmos(0x18), 65535);
}

TYPED_TEST(HostContract, FilePresentNeedsAFileThatOpensForReading) {
  this->world_.add_file("C:\\QV\\MARK.DAT", "x");
  this->world_.add_file("C:\\QV\\LOCKED.DAT", "x", ReadOnly::yes);
  this->world_.add_file("A:\\DVN.DAT", "x");
  const std::pair<const char*, bool> cases[] = {
      {"C:\\QV\\MARK.DAT", true},
      {"c:\\qv\\mark.dat.", true},
      {"C:\\QV\\LOCKED.DAT", true},
      {"A:\\DVN.DAT", true},
      {"C:\\QV", false},
      {"C:\\QV\\NONE.DAT", false},
      {"C:\\NODIR\\X.DAT", false},
      {"NUL", false},
      {"Q:\\X.DAT", false},
      {"C:\\QV\\*.DAT", false},
  };
  for (const auto& [name, present] : cases) {
    EXPECT_EQ(this->host().file_present(name), present) << name;
  }
  this->world_.eject('A');
  EXPECT_FALSE(this->host().file_present("A:\\DVN.DAT"));
}

TYPED_TEST(HostContract, SameFileFollowsTheNamesToOneFile) {
  this->world_.add_file("C:\\QV\\REAL.DAT", "x");
  this->world_.add_file("C:\\QV\\OTHER.DAT", "x");
  ASSERT_EQ(this->host().change_directory("C:\\QV"), 0);
  struct SameCase {
    const char* first;
    const char* second;
    bool same;
  };
  const SameCase cases[] = {
      {"C:\\QV\\REAL.DAT", "c:\\qv\\real.dat", true},
      {"REAL.DAT", "C:\\QV\\REAL.DAT", true},
      {"C:..\\QV\\.\\REAL.DAT.", "\\QV\\REAL.DAT", true},
      {"C:\\QV\\OTHER.DAT", "C:\\QV\\REAL.DAT", false},
      {"C:\\QV\\NONE.DAT", "C:\\QV\\NONE.DAT", false},
      {"C:\\QV", "C:\\QV", false},
      {"NUL", "NUL", false},
  };
  for (const SameCase& test : cases) {
    EXPECT_EQ(this->host().same_file(test.first, test.second), test.same)
        << test.first << " " << test.second;
  }
}

TYPED_TEST(HostContract, AReplacementBecomesTheTargetOnlyWhenCommitted) {
  this->world_.add_file("C:\\AUTOEXEC.BAT", "old\r\n");
  Host& host = this->host();
  const OpenedFile replacement = host.create_replacement("c:\\autoexec.bat");
  ASSERT_TRUE(replacement.ok());
  EXPECT_TRUE(host.write_all(replacement.handle, "new\r\n\x1a"));
  const std::optional<FoundFile> only = host.find_first("C:\\*.*", 0x10);
  ASSERT_TRUE(only);
  EXPECT_EQ(only->name, "AUTOEXEC.BAT");
  EXPECT_EQ(only->size, 5u);
  EXPECT_EQ(this->world_.file("C:\\AUTOEXEC.BAT"), "old\r\n");
  EXPECT_EQ(host.commit_replacement(replacement.handle), 0);
  EXPECT_EQ(this->world_.file("C:\\AUTOEXEC.BAT"), "new\r\n\x1a");

  const OpenedFile fresh = host.create_replacement("C:\\CONFIG.SYS");
  ASSERT_TRUE(fresh.ok());
  EXPECT_TRUE(host.write_all(fresh.handle, "FILES=45\r\n"));
  EXPECT_EQ(host.commit_replacement(fresh.handle), 0);
  EXPECT_EQ(this->world_.file("C:\\CONFIG.SYS"), "FILES=45\r\n");

  const OpenedFile ordinary = host.open_file("C:\\CONFIG.SYS", FileAccess::read);
  ASSERT_TRUE(ordinary.ok());
  EXPECT_EQ(host.commit_replacement(ordinary.handle), 6);  // no replacement: left open
  host.close_file(ordinary.handle);
}

TYPED_TEST(HostContract, AReplacementThrownAwayLeavesTheTargetAsItWas) {
  this->world_.add_file("D:\\CONFIG.SYS", std::string(60, 'o'));
  Host& host = this->host();
  const OpenedFile discarded = host.create_replacement("D:\\CONFIG.SYS");
  ASSERT_TRUE(discarded.ok());
  EXPECT_TRUE(host.write_all(discarded.handle, std::string(30, 'n')));
  EXPECT_EQ(host.free_space(4), 10);  // the replacement takes room until it is gone
  host.discard_replacement(discarded.handle);
  EXPECT_EQ(host.free_space(4), 40);

  const OpenedFile too_big = host.create_replacement("D:\\CONFIG.SYS");
  ASSERT_TRUE(too_big.ok());
  EXPECT_FALSE(host.write_all(too_big.handle, std::string(60, 'n')));  // the disk is full
  host.discard_replacement(too_big.handle);

  const OpenedFile closed = host.create_replacement("D:\\CONFIG.SYS");
  ASSERT_TRUE(closed.ok());
  EXPECT_TRUE(host.write_all(closed.handle, "n"));
  host.close_file(closed.handle);  // closed without a commit: thrown away too

  EXPECT_EQ(this->world_.file("D:\\CONFIG.SYS"), std::string(60, 'o'));
  EXPECT_EQ(host.free_space(4), 40);
}

TYPED_TEST(HostContract, AReplacementNeedsATargetThatCanBeWritten) {
  this->world_.add_file("C:\\LOCKED.SYS", "x", ReadOnly::yes);
  this->world_.add_file("C:\\QV\\X", "");
  Host& host = this->host();
  const std::pair<const char*, int> refused[] = {
      {"C:\\LOCKED.SYS", 5}, {"C:\\QV", 5}, {"C:\\", 5},        {"NUL", 5},
      {"C:\\NODIR\\X", 3},   {"Q:\\X", 15}, {"C:\\QV\\*.*", 2},
  };
  for (const auto& [target, error] : refused) {
    EXPECT_EQ(host.create_replacement(target).error, error) << target;
  }
  // A target made read-only while its replacement was written stays as it is.
  this->world_.add_file("C:\\LATE.SYS", "old");
  const OpenedFile late = host.create_replacement("C:\\LATE.SYS");
  ASSERT_TRUE(late.ok());
  EXPECT_TRUE(host.write_all(late.handle, "new"));
  this->world_.add_file("C:\\LATE.SYS", "old", ReadOnly::yes);
  EXPECT_EQ(host.commit_replacement(late.handle), 5);
  EXPECT_EQ(this->world_.file("C:\\LATE.SYS"), "old");
  EXPECT_EQ(host.find_first("C:\\L*.*", 0)->name, "LATE.SYS");
}

TYPED_TEST(HostContract, WriteAllReportsAFullDiskInsteadOfStopping) {
  Host& host = this->host();
  const OpenedFile created = host.create_file("D:\\FULL.DAT");
  ASSERT_TRUE(created.ok());
  EXPECT_TRUE(host.write_all(created.handle, std::string(60, 'a')));
  EXPECT_FALSE(host.write_all(created.handle, std::string(60, 'b')));
  host.close_file(created.handle);
  EXPECT_EQ(this->world_.file("D:\\FULL.DAT")->size(), 100u);
  EXPECT_EQ(host.free_space(4), 0);
}

}  // namespace
}  // namespace install

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "dos/errors.h"
#include "dos/machine.h"
#include "dos/testing/test_machine.h"

namespace dos {
namespace {

using test_support::ScopedVariable;
using test_support::TemporaryMachine;

MachineSettings loaded(const TemporaryMachine& machine) {
  Result<MachineSettings> settings = load_machine_settings(machine.directory());
  if (!settings) {
    ADD_FAILURE() << settings.message();
    return {};
  }
  return *settings;
}

TEST(MachineIni, ReadsTheDocumentedExampleWithItsInlineComments) {
  TemporaryMachine machine(R"([drives]
; letter = the host directory of its disk.
a = disks/disk1 disks/disk2
c = c
[machine]
base_memory_kb = 640        ; CMOS registers 15h/16h; default 640
extended_memory_kb = 15360  ; CMOS registers 17h/18h
video_mode = 7              ; 3 colour (screen memory at B800), 7 monochrome (B000); default 3
[capacity]
c = 1048576                 ; optional: the drive holds at most this many bytes (free space and
                            ; writes are limited as on a full disk); default: the host file system
)");
  const MachineSettings settings = loaded(machine);
  ASSERT_EQ(settings.drives.size(), 2u);
  const Drive& a = settings.drives.at('A');
  EXPECT_TRUE(a.floppy);
  EXPECT_EQ(a.disks, (std::vector<std::filesystem::path>{machine.path("disks/disk1"),
                                                         machine.path("disks/disk2")}));
  EXPECT_FALSE(a.capacity_bytes);
  const Drive& c = settings.drives.at('C');
  EXPECT_FALSE(c.floppy);
  EXPECT_EQ(c.disks, std::vector<std::filesystem::path>{machine.path("c")});
  EXPECT_EQ(c.capacity_bytes, 1048576u);
  EXPECT_EQ(settings.base_memory_kb, 640u);
  EXPECT_EQ(settings.extended_memory_kb, 15360u);
  EXPECT_EQ(settings.video_mode, 7);
}

TEST(MachineIni, FillsInDefaults) {
  TemporaryMachine machine("[drives]\nC = /absolute/disk/\n");
  const MachineSettings settings = loaded(machine);
  EXPECT_EQ(settings.drives.at('C').disks.front(), std::filesystem::path("/absolute/disk"));
  EXPECT_EQ(settings.base_memory_kb, 640u);
  EXPECT_GT(settings.extended_memory_kb, 0u);  // the host has more than 1 MB
  EXPECT_LE(settings.extended_memory_kb, 65535u);
  EXPECT_EQ(settings.video_mode, 3);
}

// Indented lines are settings of their own, not continuations of the one above.
TEST(MachineIni, IndentedLinesStandOnTheirOwn) {
  TemporaryMachine machine(
      "[drives]\n  c = c\n[machine]\nbase_memory_kb = 512\n  video_mode = 7\n");
  const MachineSettings settings = loaded(machine);
  EXPECT_EQ(settings.base_memory_kb, 512u);
  EXPECT_EQ(settings.video_mode, 7);
  EXPECT_TRUE(settings.drives.contains('C'));
}

TEST(MachineIni, NoFileMeansNoDrives) {
  TemporaryMachine machine("");
  const MachineSettings settings = loaded(machine);
  EXPECT_TRUE(settings.drives.empty());
  EXPECT_EQ(settings.directory, machine.directory());
}

struct BadIni {
  const char* text;
  const char* message;  // after "<file>:"
};

class MachineIniErrors : public ::testing::TestWithParam<BadIni> {};

TEST_P(MachineIniErrors, NameTheFileAndTheLine) {
  TemporaryMachine machine(GetParam().text);
  Result<MachineSettings> settings = load_machine_settings(machine.directory());
  ASSERT_FALSE(settings);
  EXPECT_EQ(settings.error(), error::invalid_data);
  EXPECT_EQ(settings.message(), machine.path("machine.ini").string() + ":" + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MachineIniErrors,
    ::testing::Values(
        BadIni{"[drives]\nc = c\n; comment\n[capacity]\nq = 5\n", "5: unknown drive letter 'q'"},
        BadIni{"[capacity]\nd = 5\n[drives]\nc = c\n", "2: unknown drive letter 'd'"},
        BadIni{"[drives]\ncd = c\n", "2: 'cd' is not a drive letter"},
        BadIni{"[drives]\nc = c d\n", "2: drive C is a fixed disk and takes one directory"},
        BadIni{"[drives]\nc = c\nC = d\n", "3: drive C is given twice"},
        BadIni{"[drives]\nc =\n", "2: drive C names no directory"},
        BadIni{"[machine]\nbase_memory_kb = lots\n",
               "2: base_memory_kb must be a number of KB from 0 to 65535, not 'lots'"},
        BadIni{"[machine]\nextended_memory_kb = 65536\n",
               "2: extended_memory_kb must be a number of KB from 0 to 65535, not '65536'"},
        BadIni{"[machine]\nvideo_mode = -1\n",
               "2: video_mode must be 3 (colour) or 7 (monochrome), not '-1'"},
        BadIni{"[machine]\nvideo_mode = 99\n",
               "2: video_mode must be 3 (colour) or 7 (monochrome), not '99'"},
        BadIni{"[drives]\nc = \"c\"\n", "2: drive C: directory \"c\" is written without quotes"},
        BadIni{"[drives]\na = disks/one 'disks/two'\n",
               "2: drive A: directory 'disks/two' is written without quotes"},
        BadIni{"[machine]\ncolour = 1\n", "2: unknown setting 'colour' in [machine]"},
        BadIni{"[capacity]\nc = 12k\n",
               "2: the capacity of drive C must be a number of bytes, not '12k'"},
        BadIni{"[network]\nhost = x\n", "2: unknown section [network]"},
        BadIni{"c = c\n", "1: setting 'c' outside a section"},
        BadIni{"[drives]\nthis line says nothing\nq = \n", "2: syntax error"},
        BadIni{"[drives\n", "1: syntax error"},
        BadIni{"[drives]\nc = c\n; a comment that goes on and on and on and on and on and on and "
               "on and on and on and on and on and on and on and on and on and on and on and on "
               "and on and on and on and on and on and on and on and on\n",
               "3: line longer than 198 characters"}));

// Mistakes that a table of texts cannot hold: a NUL byte, and a disk directory that is a file.
TEST(MachineIniErrors, ANulByteOrAFileForADiskNameTheFileAndTheLine) {
  TemporaryMachine machine("");
  const std::filesystem::path file = machine.path("machine.ini");
  machine.write_file("notes.txt", "not a directory");
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {std::string("[drives]\nc = c\n[machine]\nvideo_mode = 3\0 7\n", 43),
       "4: a NUL byte in the line"},
      {"[drives]\nc = c\nd = notes.txt\n", "3: drive D: notes.txt is a file, not a directory"},
      {"[drives]\na = disks/one notes.txt\n", "2: drive A: notes.txt is a file, not a directory"},
  };
  for (const auto& test : cases) {
    machine.write_file("machine.ini", test.text);
    Result<MachineSettings> settings = load_machine_settings(machine.directory());
    ASSERT_FALSE(settings) << test.message;
    EXPECT_EQ(settings.message(), file.string() + ":" + test.message);
  }
}

TEST(MachineIniOpen, FromTheEnvironmentOrTheCurrentDirectory) {
  TemporaryMachine machine;
  {
    ScopedVariable variable("DOS_MACHINE", machine.directory().string());
    Result<Machine> opened = Machine::from_environment();
    ASSERT_TRUE(opened) << opened.message();
    EXPECT_EQ(opened->directory(), machine.directory());
  }
  {
    ScopedVariable variable("DOS_MACHINE", std::nullopt);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(machine.path("c"));
    Result<Machine> opened = Machine::from_environment();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(opened) << opened.message();
    EXPECT_EQ(opened->directory(), machine.path("c"));
    EXPECT_TRUE(opened->settings().drives.empty());
  }
}

TEST(MachineIniOpen, StoresTheDirectoryAbsolute) {
  TemporaryMachine machine;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(machine.directory());
  Result<Machine> opened = Machine::open(".");
  std::filesystem::current_path(previous);
  ASSERT_TRUE(opened) << opened.message();
  EXPECT_EQ(opened->directory(), machine.directory());
  EXPECT_EQ(opened->settings().drives.at('C').disks.front(), machine.path("c"));
}

TEST(MachineIniOpen, RefusesAMissingDirectory) {
  TemporaryMachine machine;
  ScopedVariable variable("DOS_MACHINE", machine.path("nowhere").string());
  Result<Machine> opened = Machine::from_environment();
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), error::invalid_data);
  EXPECT_EQ(opened.message(), machine.path("nowhere").string() + ": no such machine directory");
}

}  // namespace
}  // namespace dos

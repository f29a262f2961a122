#include "dos/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dos/files.h"
#include "dos/path.h"
#include "dos/testing/test_machine.h"

namespace dos {
namespace {

using test_support::TemporaryMachine;

// "\A\B" as the host's "/A/B".
std::string host_form(std::string directory) {
  std::replace(directory.begin(), directory.end(), '\\', '/');
  return directory;
}

// Makes every directory of the DOS path DIRECTORY on drive C; the first failure, or "".
std::string make_directories_for_test(const TemporaryMachine& temporary,
                                      const std::string& directory) {
  std::error_code failure;
  std::filesystem::create_directories(temporary.path("c" + host_form(directory)), failure);
  return failure ? failure.message() : "";
}

TEST(MachineState, DefaultsToTheFirstFixedDriveAndTheFirstDisk) {
  TemporaryMachine temporary("[drives]\na = one two\nd = d\nc = c\n");
  const Machine machine = temporary.machine();
  EXPECT_EQ(machine.current_drive(), 'C');
  EXPECT_EQ(machine.disk_root('a'), temporary.path("one"));
  EXPECT_EQ(machine.disk_root('C'), temporary.path("c"));
  EXPECT_FALSE(machine.disk_root('B'));
  EXPECT_EQ(machine.drive('q'), nullptr);
  EXPECT_FALSE(temporary.exists(".state"));  // nothing written until something changes
}

TEST(MachineState, IsSharedThroughTheMachineDirectory) {
  TemporaryMachine temporary("[drives]\na = one\nc = c\nd = d\n");
  const Machine writer = temporary.machine();
  const Machine reader = temporary.machine();
  ASSERT_EQ(writer
                .update_state([](MachineState& state) {
                  state.current_drive = 'D';
                  state.current_directories['C'] = "\\QV\\BIN";
                  state.inserted_disks['A'] = -1;
                  state.restarts = 2;
                })
                .error(),
            0);
  const MachineState state = reader.state();
  EXPECT_EQ(state.current_drive, 'D');
  EXPECT_EQ(state.current_directories.at('C'), "\\QV\\BIN");
  EXPECT_EQ(state.inserted_disks.at('A'), -1);
  EXPECT_EQ(state.restarts, 2u);
  EXPECT_EQ(reader.current_drive(), 'D');
  // The state file is replaced whole: no temporary file is left beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temporary.directory())) {
    files += entry.path().filename().string().starts_with(".state") ? 1 : 0;
  }
  EXPECT_EQ(files, 1);
}

// A deep current directory must come back whole, or relative names would land in a parent.
TEST(MachineState, TheDeepestCurrentDirectoryComesBackWhole) {
  TemporaryMachine temporary;
  const Machine machine = temporary.machine();
  std::string directory = "\\ABCDEFG";
  for (int level = 0; level < 6; ++level) directory += "\\DIRECTRY";
  directory += "\\A";
  ASSERT_EQ(directory.size(), 64u);  // as deep as DOS goes
  ASSERT_EQ(make_directories_for_test(temporary, directory), "");
  ASSERT_EQ(change_directory(machine, directory).error(), 0);
  EXPECT_EQ(current_directory(machine, 'C'), "C:" + directory);
  ASSERT_TRUE(create_file(machine, "HERE.TXT"));
  EXPECT_TRUE(temporary.exists("c" + host_form(directory) + "/HERE.TXT"));
}

TEST(MachineState, ReadsItsTextLineByLineAndPassesOverWhatItCannotUse) {
  const MachineState state = parse_state_text(
      "; comment\n[state]\ndrive = d\nrestarts = x\n[directories]\nC = \\QV \r\nbogus\n"
      "[disks]\nA = -1\n");
  EXPECT_EQ(state.current_drive, 'D');
  EXPECT_EQ(state.restarts, 0u);
  EXPECT_EQ(state.current_directories.at('C'), "\\QV");
  EXPECT_EQ(state.inserted_disks.at('A'), -1);
}

TEST(MachineState, ADriveThatIsGoneFallsBackToTheDefault) {
  TemporaryMachine temporary;
  const Machine machine = temporary.machine();
  EXPECT_TRUE(machine.update_state([](MachineState& state) { state.current_drive = 'Q'; }));
  EXPECT_EQ(machine.current_drive(), 'C');
}

TEST(MachineState, AnUnwritableMachineDirectoryIsReported) {
  TemporaryMachine temporary;
  MachineSettings settings = temporary.machine().settings();
  settings.directory = temporary.path("missing");
  const Machine machine(settings);
  EXPECT_NE(machine.update_state([](MachineState& state) { state.restarts = 1; }).error(), 0);
}

TEST(MachineFloppyDisks, SwapInTurnAndEject) {
  TemporaryMachine temporary(TemporaryMachine::fixed_and_floppy);
  const Machine machine = temporary.machine();
  const auto one = temporary.path("disks/one");
  const auto two = temporary.path("disks/two");
  EXPECT_EQ(machine.disk_root('A'), one);
  machine.swap_disk('A');
  EXPECT_EQ(machine.disk_root('A'), two);
  machine.swap_disk('a');
  EXPECT_EQ(machine.disk_root('A'), one);  // after the last, the first again
  machine.eject_disk('A');
  EXPECT_FALSE(machine.disk_root('A'));
  machine.swap_disk('A');
  EXPECT_EQ(machine.disk_root('A'), one);
  machine.eject_disk('C');  // a fixed disk stays where it is
  EXPECT_EQ(machine.disk_root('C'), temporary.path("c"));
}

TEST(MachineVolumeLabels, AreTheFirstLineOfTheLabelFile) {
  TemporaryMachine temporary(TemporaryMachine::fixed_and_floppy);
  const Machine machine = temporary.machine();
  EXPECT_FALSE(machine.volume_label('A'));
  temporary.write_file("disks/one/.label", "QV DISK 1\r\nsecond line\r\n");
  temporary.write_file("disks/two/.label", "A LABEL THAT IS TOO LONG\n");
  EXPECT_EQ(machine.volume_label('A'), "QV DISK 1");
  machine.swap_disk('A');
  EXPECT_EQ(machine.volume_label('A'), "A LABEL THA");  // DOS labels hold 11 characters
  machine.eject_disk('A');
  EXPECT_FALSE(machine.volume_label('A'));
  EXPECT_FALSE(machine.volume_label('Q'));
  temporary.write_file("outside.txt", "NOT A LABEL\n");
  std::filesystem::create_symlink(temporary.path("outside.txt"), temporary.path("c/.label"));
  EXPECT_FALSE(machine.volume_label('C'));
}

TEST(MachineHardware, CmosMemoryAndVideoSegment) {
  TemporaryMachine temporary(
      "[drives]\nc = c\n[machine]\nbase_memory_kb = 640\nextended_memory_kb = 15360\n");
  const Machine machine = temporary.machine();
  EXPECT_EQ(machine.read_cmos(0x15), 0x80);
  EXPECT_EQ(machine.read_cmos(0x16), 0x02);
  EXPECT_EQ(machine.read_cmos(0x17), 0x00);
  EXPECT_EQ(machine.read_cmos(0x18), 0x3C);
  EXPECT_EQ(machine.video_segment(), 0xB800);

  TemporaryMachine monochrome("[drives]\nc = c\n[machine]\nvideo_mode = 7\n");
  EXPECT_EQ(monochrome.machine().video_segment(), 0xB000);
}

}  // namespace
}  // namespace dos

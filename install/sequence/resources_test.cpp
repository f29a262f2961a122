#include "install/sequence/resources.h"

#include <gtest/gtest.h>

#include "install/sequence/testing/sequence_test_host.h"

namespace install {
namespace {

using test_support::MachineHost;

TEST(Resources, MemoryPresentAddsTheKilobyteCountsWithoutWrapping) {
  EXPECT_EQ(memory_present_bytes(640, 1024), 1703936);
  EXPECT_EQ(memory_present_bytes(640, 1023), 1702912);
  EXPECT_EQ(memory_present_bytes(640, 65535), 67763200);
  EXPECT_EQ(memory_present_bytes(65535, 65535), 134215680);
}

TEST(Resources, DiskRequirementIsChosenByTheScriptName) {
  EXPECT_EQ(disk_requirement_bytes("A:\\INSTALL.CMD"), 1);
  EXPECT_EQ(disk_requirement_bytes("B:\\UPGRADE.CMD"), 2);
  EXPECT_EQ(disk_requirement_bytes("A:\\EMPTYDB.CMD"), 3);
  EXPECT_EQ(disk_requirement_bytes("A:\\DISK2.CMD"), 0);
  // The names are tested in this order, and exactly as the installer writes them.
  EXPECT_EQ(disk_requirement_bytes("A:\\UPGRADE.CMD\\INSTALL.CMD"), 1);
  EXPECT_EQ(disk_requirement_bytes("a:\\install.cmd"), 0);
}

TEST(Resources, ResourceMessagesWriteThirtyTwoBitNumbersInPlainDecimal) {
  EXPECT_EQ(memory_message(1048576, 1703936),
            Text("1048576 RAM Available, 1703936 Bytes required..."));
  EXPECT_EQ(memory_message(67763200, installed_memory_bytes),
            Text("67763200 RAM Available, 1703936 Bytes required..."));
  EXPECT_EQ(disk_message(-1, 1), Text("-1 Disk Available, 1 Bytes Free required..."));
  EXPECT_EQ(disk_message(2147483647, 0),
            Text("2147483647 Disk Available, 0 Bytes Free required..."));
}

TEST(Resources, CmosMemoryReadsTheSizesThatTheMachineRecords) {
  MachineHost machine(
      "[drives]\nc = c\n[machine]\nbase_memory_kb = 512\nextended_memory_kb = 65535\n");
  Host& host = machine.start("");
  EXPECT_EQ(cmos_base_memory(host), 512);
  EXPECT_EQ(cmos_extended_memory(host), 65535);
}

TEST(Resources, CheckResourcesExactlyEnoughMemoryAndOneFreeBytePass) {
  MachineHost machine(
      "[drives]\na = a\nc = c\n[machine]\nbase_memory_kb = 640\nextended_memory_kb = 1024\n"
      "[capacity]\nc = 1\n");
  Host& host = machine.start("");
  InstallState state;
  state.script_path = "A:\\INSTALL.CMD";
  state.dest_drive = 'C';
  check_resources(state, host, installed_memory_bytes);  // returns: nothing halted
  EXPECT_EQ(host.free_space(3), 1);
}

}  // namespace
}  // namespace install

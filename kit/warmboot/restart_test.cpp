#include "kit/warmboot/restart.h"

#include <gtest/gtest.h>

namespace reboot {
namespace {

TEST(RestartRecordRestart, CountsTheRestartAndPutsEveryDriveAtItsRoot) {
  dos::MachineState state;
  state.current_drive = 'A';
  state.current_directories = {{'C', "\\QV\\BIN"}, {'A', "\\X"}};
  state.inserted_disks = {{'A', 1}};
  state.restarts = 2;
  record_restart(state);
  EXPECT_EQ(state.restarts, 3u);
  EXPECT_EQ(state.current_drive, 0);
  EXPECT_TRUE(state.current_directories.empty());
  // The disk in the floppy drive stays where it is.
  EXPECT_EQ(state.inserted_disks.at('A'), 1);
}

}  // namespace
}  // namespace reboot

// The built install program, run headless on temporary machines with key scripts: what the
// operator sees (from the transcript), the exit codes, and the files left behind.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "install/sequence/testing/install_run.h"

namespace install {
namespace {

using program_test::expect_operator_screen_restored;
using program_test::InstallMachine;
using program_test::InstallRun;
using program_test::Transcript;

const std::string halting_notice = "   INSTALL Halting... Press Any Key...";
const std::string confirmation = "   Install from A: to C: (Y/N, Esc Quits) -> ";

// The halting routine showed MESSAGE over its notice in the upper panel, and ended with 1.
void expect_halted_with(const InstallRun& run, const std::string& message) {
  EXPECT_EQ(run.exit_status, 1) << run.standard_error;
  ASSERT_GE(run.transcript.screens.size(), 2u);
  const program_test::TranscriptScreen& halted =
      run.transcript.screens[run.transcript.screens.size() - 2];
  // The upper panel's text starts in column 7.
  EXPECT_EQ(halted.row_with("   " + message, 7), 9) << message;
  EXPECT_EQ(halted.row_with(halting_notice, 7), 10);
  EXPECT_EQ(run.transcript.events.back(), "@ exit 1");
  expect_operator_screen_restored(run);
}

TEST(InstallProgramTest, EscAtTheSourcePromptEndsAtOnceWithTheScreenRestored) {
  InstallMachine machine;
  const InstallRun run = machine.run("{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  const Transcript& transcript = run.transcript;
  ASSERT_FALSE(transcript.screens.empty());
  EXPECT_TRUE(transcript.screens[0].shows("DVN Install System Copyright (C) DVN"));
  EXPECT_EQ(transcript.screens[0].row_with("V3.1", 64), 2);
  EXPECT_TRUE(transcript.screens[0].shows("   Enter Source Drive (A or B), Esc to Quit    -> "));
  EXPECT_FALSE(transcript.shows("Enter Destination Drive"));
  EXPECT_TRUE(transcript.screens.back().shows("   Operation Cancelled By Operator") ||
              transcript.screens.size() == 2);
  EXPECT_EQ(transcript.events, (std::vector<std::string>{"@ key {Esc}", "@ exit 0"}));
  expect_operator_screen_restored(run);
}

TEST(InstallProgramTest, EscAtTheDestinationPromptEndsWithExitCodeZero) {
  InstallMachine machine;
  const InstallRun run = machine.run("a{Esc}");
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_TRUE(run.transcript.shows("Enter Destination Drive"));
  EXPECT_FALSE(run.transcript.shows("Install from"));
  EXPECT_EQ(run.transcript.events,
            (std::vector<std::string>{"@ key a", "@ key {Esc}", "@ exit 0"}));
  expect_operator_screen_restored(run);
}

TEST(InstallProgramTest, EscAtTheConfirmationEndsWithExitCodeZero) {
  InstallMachine machine;
  const InstallRun run = machine.run("ac{Esc}", "/Q");  // options are not judged on Esc
  EXPECT_EQ(run.exit_status, 0) << run.standard_error;
  EXPECT_FALSE(run.transcript.shows("Operation Cancelled"));
  EXPECT_FALSE(run.transcript.shows("Invalid Option"));
  expect_operator_screen_restored(run);
}

TEST(InstallProgramTest, AnInvalidOptionHaltsOnlyAfterTheDialogue) {
  for (const std::string option : {"/Q", "/x", "/"}) {
    SCOPED_TRACE(option);
    InstallMachine machine;
    const InstallRun run = machine.run("acy{Enter}", "/u X/Q " + option + " /Z");
    expect_halted_with(run, "Invalid Option " + option);
    const std::size_t confirmed = run.transcript.first_showing(confirmation);
    EXPECT_LT(confirmed, run.transcript.first_showing("Invalid Option"));
    EXPECT_FALSE(machine.files().exists("c/QV"));
  }
}

TEST(InstallProgramTest, EachMissingDataFileHaltsWithItsName) {
  for (const std::string file : {"DVN.DAT", "CUST.DAT", "VERS.DAT"}) {
    SCOPED_TRACE(file);
    InstallMachine machine;
    std::filesystem::remove(machine.files().path("disks/disk1/" + file));
    const InstallRun run = machine.run("acy{Enter}");
    expect_halted_with(run, "Cannot Read " + file + "... INSTALL Halting...");
  }
}

TEST(InstallProgramTest, MemoryShortByOneKilobyteHaltsBeforeTheDiskIsLookedAt) {
  InstallMachine machine(
      "[drives]\na = disks/disk1 disks/disk2\nc = c\n"
      "[machine]\nbase_memory_kb = 640\nextended_memory_kb = 1023\n[capacity]\nc = 1\n");
  const InstallRun run = machine.run("acys{Enter}");
  expect_halted_with(run, "1702912 RAM Available, 1703936 Bytes required...");
  EXPECT_FALSE(run.transcript.shows("Install Proceeding"));
}

TEST(InstallProgramTest, AFullDestinationHaltsWithTheNeedOfTheChosenScript) {
  // The disk requirement follows the script that the database choice picked.
  for (const auto& [answer, message] :
       {std::pair{"s", "0 Disk Available, 1 Bytes Free required..."},
        std::pair{"e", "0 Disk Available, 3 Bytes Free required..."}}) {
    SCOPED_TRACE(answer);
    InstallMachine machine(
        "[drives]\na = disks/disk1 disks/disk2\nc = c\n"
        "[machine]\nbase_memory_kb = 640\nextended_memory_kb = 1024\n[capacity]\nc = 1\n");
    const InstallRun run = machine.run(std::string("acy") + answer + "{Enter}");
    expect_halted_with(run, message);
    EXPECT_FALSE(machine.files().exists("c/QV"));
  }
}

TEST(InstallProgramTest, ADestinationDriveThatDoesNotExistHasNoSpace) {
  InstallMachine machine;
  const InstallRun run = machine.run("azys{Enter}");
  expect_halted_with(run, "-1 Disk Available, 1 Bytes Free required...");
}

TEST(InstallProgramTest, AMachineThatCannotStartIsRefusedOnOneLine) {
  InstallMachine machine;
  machine.files().write_file("machine.ini", "[drives]\nc = c\nbogus line\n");
  const InstallRun run = machine.run("acy");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.standard_error.find("machine.ini:3"), std::string::npos) << run.standard_error;
  EXPECT_EQ(run.standard_error.find('\n'), run.standard_error.size() - 1) << run.standard_error;
  EXPECT_TRUE(run.transcript.screens.empty());
}

}  // namespace
}  // namespace install

#pragma once

// The built install program on a temporary DOS machine, for the end-to-end tests: a machine
// with a two-disk distribution in floppy drive A and the command interpreter and boot files on
// C, a headless run with a key script, and its transcript taken apart.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/testing/failing_run_keeper.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_transcript.h"

namespace install::program_test {

using dos::test_support::read_transcript;
using dos::test_support::Transcript;
using dos::test_support::TranscriptScreen;

// What a run of install left behind.
using InstallRun = dos::test_support::TranscribedRun;

// The label of the distribution disks and the texts that their data files hold.
inline constexpr std::string_view first_disk_label = "QVDISK1";
inline constexpr std::string_view second_disk_label = "QVDISK2";
inline constexpr std::string_view product_title = "Quorvane ";
inline constexpr std::string_view product_version = "V4.0";

class InstallMachine {
 public:
  static constexpr std::string_view standard_ini =
      "[drives]\na = disks/disk1 disks/disk2\nc = c\n"
      "[machine]\nbase_memory_kb = 640\nextended_memory_kb = 1024\n";

  // A machine with MACHINE_INI, the command interpreter on C and the boot files, and the
  // two-disk distribution in drive A.
  explicit InstallMachine(std::string_view machine_ini = standard_ini);

  // Writes a DOS text file: each line ended by CR LF.
  void write_dos_lines(std::string_view relative, const std::vector<std::string>& lines) const;
  // Writes a data file whose lines are scrambled as the distribution builder does.
  void write_scrambled(std::string_view relative, const std::vector<std::string>& lines) const;
  // Copies the built kit program NAME to RELATIVE, runnable.
  void put_program(std::string_view name, std::string_view relative) const;

  // Runs install headless with KEYS and the command line TAIL; VARIABLES change its
  // environment (COMSPEC is C:\COMMAND.COM and DBPATH and INFORMIXDIR are unset unless given).
  // When the test fails, the last run's transcript and its page are kept beside the test log.
  InstallRun run(std::string_view keys, std::string_view tail = {},
                 const dos::test_support::VariableChanges& variables = {}) const;

  const dos::test_support::TemporaryMachine& files() const { return machine_; }
  std::filesystem::path directory() const { return machine_.directory(); }
  // Where each run writes its transcript, over the one before.
  std::filesystem::path transcript_file() const { return machine_.directory() / "transcript.txt"; }

 private:
  dos::test_support::TemporaryMachine machine_;
  dos::test_support::FailingRunKeeper failing_run_{transcript_file()};  // goes before machine_
};

// The operator's screen came back: the exit screen of a headless run is the blank screen the
// machine started with, below its first row.
void expect_operator_screen_restored(const InstallRun& run);

// The distribution's first script (sample database): it sets up C:\QV, unpacks the programs
// and hands over to the second disk.
std::vector<std::string> sample_install_script();

}  // namespace install::program_test

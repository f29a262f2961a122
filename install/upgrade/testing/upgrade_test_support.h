#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/testing/failing_run_keeper.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_transcript.h"
#include "kit/pkunzip/testing/zip_test_writer.h"

namespace install::upgrade_testing {

using dos::test_support::Transcript;
using dos::test_support::TranscriptScreen;

// The text of the upper panel's window (rows 7 to 13, columns 7 to 74), each row without its
// trailing blanks and with the empty rows at the bottom left out.
std::vector<std::string> upper_panel(const TranscriptScreen& screen);

// The upper panel at every key wait of the run, in order.
std::vector<std::vector<std::string>> panels_at_key_waits(const Transcript& transcript);

// What a run of the upgrade probe left, with the outcome line it wrote.
struct ProbeRun : dos::test_support::TranscribedRun {
  std::string outcome;  // "script_path=A:\UPGRADE.CMD quit=0", or empty after a halt
};

// A machine as an upgrade finds it: floppy A with the archive tool, fixed disks C and D, the
// kit's command interpreter as C:\COMMAND.COM, and the environment the installer is started
// with (COMSPEC, DBPATH=C:\QV, INFORMIXDIR=C:\INFORMIX unless a test changes them).
class UpgradeMachine {
 public:
  UpgradeMachine();

  dos::test_support::TemporaryMachine& files() { return machine_; }
  // <DRIVE>:\QV\DVN.DAT and VERS.DAT of an earlier installation.
  void mark_installation(char drive = 'C');
  // A:\TBLSCAN.DVN holding ENTRIES, or the utility of the build.
  void write_archive(const std::vector<unzip::test_support::TestEntry>& entries);
  void use_built_archive();
  // An archive whose batch copies TBLSCANR.TXT, holding RESULT, over the result file.
  void archive_with_result(std::string_view result);

  void set(const std::string& name, std::optional<std::string> value) {
    variables_[name] = std::move(value);
  }

  // Runs the probe on ENTRY ("assess", "check", ...) with the key script KEYS. When the test
  // fails, the last run's transcript and its page are kept beside the test log.
  ProbeRun run(std::string_view entry, std::string_view keys, std::string_view drives = "A C");

 private:
  std::filesystem::path transcript_file() const { return machine_.directory() / "transcript.txt"; }

  dos::test_support::TemporaryMachine machine_;
  dos::test_support::VariableChanges variables_;
  dos::test_support::FailingRunKeeper failing_run_{transcript_file()};  // goes before machine_
};

}  // namespace install::upgrade_testing

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_transcript.h"

namespace install::test_support {

using dos::test_support::Transcript;
using dos::test_support::TranscriptScreen;

// The text of a panel as SCREEN shows it: the rows between its frame lines, each without the
// frame and without the blanks at its end. The upper panel's text is in rows 7 to 13, the
// lower panel's in rows 17 to 22.
std::vector<std::string> upper_panel(const TranscriptScreen& screen);
std::vector<std::string> lower_panel(const TranscriptScreen& screen);

// Every panel line of every screen, in order: to ask whether a line was ever shown.
bool ever_shown(const Transcript& transcript, std::string_view line);

// A machine with fixed disk C and floppy drive A of two disks, labelled QV-DISK-1 and
// QV-DISK-2, and a stand-in command interpreter C:\COMMAND.COM that appends each command tail
// to the host file tails.txt and ends with the exit code in the host file exit_code (0 when
// there is none). The script probe runs on it headless.
class ScriptMachine {
 public:
  explicit ScriptMachine(
      std::string_view machine_ini = "[drives]\na = disks/one disks/two\nc = c\n");

  dos::test_support::TemporaryMachine& files() { return machine_; }
  // Writes the script file NAME on floppy disk DISK ("one" or "two").
  void write_script(std::string_view contents, std::string_view name = "INSTALL.CMD",
                    std::string_view disk = "one");

  // Runs the probe with source drive A, destination C, DEBUG (' ' for none) and the script
  // A:\INSTALL.CMD, reading KEYS.
  dos::test_support::HostProgramRun run(std::string_view keys, char debug = ' ',
                                        std::string_view script = "A:\\INSTALL.CMD",
                                        const dos::test_support::VariableChanges& changes = {});
  Transcript transcript() const;
  // The command tails that the stand-in interpreter was given, in order.
  std::vector<std::string> tails() const;
  // The outcome lines that the probe writes at its end: "outcome quit 1 incomplete 0 pending
  // 0" and "path ... dir ...".
  std::vector<std::string> outcome() const;

 private:
  dos::test_support::TemporaryMachine machine_;
};

}  // namespace install::test_support

#include "install/upgrade/testing/upgrade_test_support.h"

#include <sstream>

namespace install::upgrade_testing {

namespace fs = std::filesystem;
using dos::test_support::built_program;

std::vector<std::string> upper_panel(const TranscriptScreen& screen) {
  std::vector<std::string> panel = screen.framed_rows(7, 13);
  while (!panel.empty() && panel.back().empty()) panel.pop_back();
  return panel;
}

std::vector<std::vector<std::string>> panels_at_key_waits(const Transcript& transcript) {
  std::vector<std::vector<std::string>> panels;
  for (const TranscriptScreen& screen : transcript.screens) {
    if (screen.at_key_wait()) {
      panels.push_back(upper_panel(screen));
    }
  }
  return panels;
}

UpgradeMachine::UpgradeMachine() : machine_("[drives]\na = disks/one\nc = c\nd = d\n") {
  fs::create_directories(machine_.path("disks/one"));
  fs::create_directories(machine_.path("c/QV"));
  fs::create_directories(machine_.path("d"));
  fs::copy_file(built_program("pkunzip"), machine_.path("disks/one/PKUNZIP.EXE"));
  fs::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
  variables_ = {
      {"COMSPEC", "C:\\COMMAND.COM"}, {"DBPATH", "C:\\QV"}, {"INFORMIXDIR", "C:\\INFORMIX"}};
}

void UpgradeMachine::mark_installation(char drive) {
  const std::string qv = std::string(1, static_cast<char>(drive - 'A' + 'a')) + "/QV/";
  machine_.write_file(qv + "DVN.DAT", "Quorvane\r\n");
  machine_.write_file(qv + "VERS.DAT", "V3.0\r\n");
}

void UpgradeMachine::write_archive(const std::vector<unzip::test_support::TestEntry>& entries) {
  unzip::test_support::write_test_zip(machine_.path("disks/one/TBLSCAN.DVN"), entries);
}

void UpgradeMachine::use_built_archive() {
  fs::copy_file(built_program("tblscan.dvn"), machine_.path("disks/one/TBLSCAN.DVN"),
                fs::copy_options::overwrite_existing);
}

void UpgradeMachine::archive_with_result(std::string_view result) {
  write_archive({{"TBLSCANB.BAT", "@ECHO OFF\r\nCOPY \\QV\\TBLSCANR.TXT \\QV\\TBLSCAN.DAT\r\n"},
                 {"TBLSCANR.TXT", std::string(result)}});
}

ProbeRun UpgradeMachine::run(std::string_view entry, std::string_view keys,
                             std::string_view drives) {
  dos::test_support::VariableChanges variables =
      dos::test_support::headless(variables_, keys, transcript_file());
  variables["DOS_MACHINE"] = machine_.directory().string();
  std::vector<std::string> arguments{std::string(entry)};
  std::istringstream words{std::string(drives)};
  for (std::string word; words >> word;) arguments.push_back(word);
  const dos::test_support::HostProgramRun finished = dos::test_support::run_host_program(
      built_program("upgrade_probe"), arguments,
      dos::test_support::ProgramEnvironment::inherited(std::move(variables)));
  ProbeRun run;
  static_cast<dos::test_support::TranscribedRun&>(run) =
      dos::test_support::with_transcript(finished, transcript_file());
  run.outcome = run.standard_output;
  if (!run.outcome.empty() && run.outcome.back() == '\n') run.outcome.pop_back();
  return run;
}

}  // namespace install::upgrade_testing

#include "install/script/testing/script_probe_run.h"

#include <filesystem>
#include <sstream>

namespace install::test_support {

std::vector<std::string> upper_panel(const TranscriptScreen& screen) {
  return screen.framed_rows(7, 13);
}

std::vector<std::string> lower_panel(const TranscriptScreen& screen) {
  return screen.framed_rows(17, 22);
}

bool ever_shown(const Transcript& transcript, std::string_view line) {
  for (const TranscriptScreen& screen : transcript.screens) {
    for (const auto& panel : {upper_panel(screen), lower_panel(screen)}) {
      for (const std::string& shown : panel) {
        if (shown == line) return true;
      }
    }
  }
  return false;
}

ScriptMachine::ScriptMachine(std::string_view machine_ini) : machine_(machine_ini) {
  machine_.write_file("disks/one/.label", "QV-DISK-1\n");
  machine_.write_file("disks/two/.label", "QV-DISK-2\n");
  machine_.write_program(
      "c/COMMAND.COM",
      "#!/bin/sh\n"
      "printf '%s\\n' \"$1\" >> \"$DOS_MACHINE/tails.txt\"\n"
      "code=0\n"
      "[ -f \"$DOS_MACHINE/exit_code\" ] && read code < \"$DOS_MACHINE/exit_code\"\n"
      "exit $code\n");
}

void ScriptMachine::write_script(std::string_view contents, std::string_view name,
                                 std::string_view disk) {
  machine_.write_file("disks/" + std::string(disk) + "/" + std::string(name), contents);
}

dos::test_support::HostProgramRun ScriptMachine::run(
    std::string_view keys, char debug, std::string_view script,
    const dos::test_support::VariableChanges& changes) {
  dos::test_support::VariableChanges variables{
      {"DOS_MACHINE", machine_.directory().string()},
      {"DOS_KEYS", std::string(keys)},
      {"DOS_TRANSCRIPT", (machine_.directory() / "transcript.txt").string()},
      {"COMSPEC", "C:\\COMMAND.COM"}};
  for (const auto& [name, value] : changes) variables[name] = value;
  std::filesystem::remove(machine_.directory() / "transcript.txt");
  std::filesystem::remove(machine_.directory() / "tails.txt");
  return dos::test_support::run_host_program(
      dos::test_support::built_program("script_probe"),
      {"AC", debug == ' ' ? "-" : std::string(1, debug), std::string(script)},
      dos::test_support::ProgramEnvironment::inherited(variables));
}

Transcript ScriptMachine::transcript() const {
  return dos::test_support::read_transcript(machine_.read_file("transcript.txt"));
}

std::vector<std::string> ScriptMachine::tails() const {
  std::vector<std::string> tails;
  std::istringstream lines(machine_.read_file("tails.txt"));
  for (std::string line; std::getline(lines, line);) tails.push_back(line);
  return tails;
}

std::vector<std::string> ScriptMachine::outcome() const {
  const Transcript run = transcript();
  if (run.screens.empty()) return {};
  std::vector<std::string> lines = upper_panel(run.screens.back());
  lines.resize(2);
  for (std::string& line : lines) {
    if (line.starts_with("   ")) line.erase(0, 3);
  }
  return lines;
}

}  // namespace install::test_support

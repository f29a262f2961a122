#include "install/sequence/install_run.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "install/sequence/scramble.h"
#include "kit/pkunzip/zip_test_writer.h"

namespace install::program_test {

namespace fs = std::filesystem;
using dos::test_support::built_program;
using dos::test_support::read_host_file;
using dos::test_support::VariableChanges;

namespace {

constexpr int screen_rows = 25;

std::string dos_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Where TEXT starts in a row of UTF-8 text, counted in characters from 1; 0 when absent.
int column_of(const std::string& row, std::string_view text) {
  const std::size_t at = row.find(text);
  if (at == std::string::npos) return 0;
  int column = 1;
  for (std::size_t index = 0; index < at; ++index) {
    if ((static_cast<unsigned char>(row[index]) & 0xC0) != 0x80) ++column;
  }
  return column;
}

}  // namespace

bool TranscriptScreen::shows(std::string_view text) const {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

int TranscriptScreen::row_with(std::string_view text, int column) const {
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (column_of(rows[index], text) == column) return static_cast<int>(index) + 1;
  }
  return 0;
}

bool Transcript::shows(std::string_view text) const {
  return first_showing(text) < screens.size();
}

std::size_t Transcript::first_showing(std::string_view text, std::size_t from) const {
  for (std::size_t index = from; index < screens.size(); ++index) {
    if (screens[index].shows(text)) return index;
  }
  return screens.size();
}

std::vector<std::string> Transcript::events_starting(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const std::string& event : events) {
    if (event.starts_with(prefix)) found.push_back(event);
  }
  return found;
}

Transcript parse_transcript(const std::string& text) {
  Transcript transcript;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("=== screen ")) {
      TranscriptScreen screen;
      screen.heading = line;
      for (int row = 0; row < screen_rows && std::getline(lines, line); ++row) {
        screen.rows.push_back(line);
      }
      transcript.screens.push_back(std::move(screen));
    } else if (line.starts_with("@ ")) {
      transcript.events.push_back(line);
    }
  }
  return transcript;
}

std::vector<std::string> sample_install_script() {
  return {"; Quorvane with the sample database: the first disk",
          "make %D%QV",
          "Copy %s%pkunzip.exe %d%qv\\pkunzip.exe",
          "M %D%QV\\BIN",
          "C %S%WARMBOOT.EXE %D%QV\\BIN\\WARMBOOT.EXE  ; the reboot utility",
          "C %S%DVN.DAT %D%QV\\DVN.DAT",
          "C %S%VERS.DAT %D%QV\\VERS.DAT",
          "U %S%PROGRAMS.DVN %D%QV -o",
          "Load " + std::string(second_disk_label) + " %S%DISK2.CMD"};
}

InstallMachine::InstallMachine(std::string_view machine_ini) : machine_(machine_ini) {
  put_program("command", "c/COMMAND.COM");
  write_dos_lines("c/AUTOEXEC.BAT", {"@ECHO OFF", "PATH C:\\DOS"});
  write_dos_lines("c/CONFIG.SYS", {"FILES=20", "BUFFERS=10"});

  machine_.write_file("disks/disk1/.label", std::string(first_disk_label) + "\n");
  write_scrambled("disks/disk1/DVN.DAT", {std::string(product_title), "Sample site edition"});
  write_scrambled("disks/disk1/CUST.DAT",
                  {"Acme Holdings", "1 High Street", "Northtown", "Licence 0042"});
  write_dos_lines("disks/disk1/VERS.DAT", {std::string(product_version)});
  put_program("pkunzip", "disks/disk1/PKUNZIP.EXE");
  put_program("warmboot", "disks/disk1/WARMBOOT.EXE");
  write_dos_lines("disks/disk1/INSTALL.CMD", sample_install_script());
  write_dos_lines("disks/disk1/EMPTYDB.CMD", {"; Quorvane with an empty database", "M %D%QV", "Q"});
  unzip::test_support::write_test_zip(machine_.path("disks/disk1/PROGRAMS.DVN"),
                                      {{"QVMAIN.OVL", "the programs"}});

  machine_.write_file("disks/disk2/.label", std::string(second_disk_label) + "\n");
  write_dos_lines("disks/disk2/DISK2.CMD",
                  {"; the second disk", "u %s%sample.dvn %d%qv -o", "quit"});
  unzip::test_support::write_test_zip(machine_.path("disks/disk2/SAMPLE.DVN"),
                                      {{"SAMPLE.DBS", "the sample database"}});
}

void InstallMachine::write_dos_lines(std::string_view relative,
                                     const std::vector<std::string>& lines) const {
  machine_.write_file(relative, dos_text(lines));
}

void InstallMachine::write_scrambled(std::string_view relative,
                                     const std::vector<std::string>& lines) const {
  std::vector<std::string> stored;
  for (const std::string& line : lines) {
    std::string scrambled;
    for (char character : line) {
      scrambled += static_cast<char>(scramble::scramble_byte(static_cast<std::uint8_t>(character)));
    }
    stored.push_back(scrambled);
  }
  write_dos_lines(relative, stored);
}

void InstallMachine::put_program(std::string_view name, std::string_view relative) const {
  const fs::path target = machine_.path(relative);
  fs::create_directories(target.parent_path());
  fs::copy_file(built_program(name), target, fs::copy_options::overwrite_existing);
  chmod(target.c_str(), 0755);
}

InstallRun InstallMachine::run(std::string_view keys, std::string_view tail,
                               const VariableChanges& variables) const {
  const fs::path transcript = machine_.directory() / "transcript.txt";
  fs::remove(transcript);
  VariableChanges changes = {
      {"DOS_KEYS", std::string(keys)}, {"DOS_TRANSCRIPT", transcript.string()},
      {"COMSPEC", "C:\\COMMAND.COM"},  {"DBPATH", std::nullopt},
      {"INFORMIXDIR", std::nullopt},   {"DBCOLOR", std::nullopt}};
  for (const auto& [name, value] : variables) changes[name] = value;
  const dos::test_support::HostProgramRun finished = dos::test_support::run_on_machine(
      built_program("install"), tail, machine_.directory(), changes);
  InstallRun run;
  run.exit_status = finished.exit_status;
  run.standard_error = finished.standard_error;
  run.transcript = parse_transcript(read_host_file(transcript));
  return run;
}

}  // namespace install::program_test

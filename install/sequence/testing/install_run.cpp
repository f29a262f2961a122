#include "install/sequence/testing/install_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "formats/scramble.h"
#include "kit/pkunzip/testing/zip_test_writer.h"

namespace install::program_test {

namespace scramble = formats::scramble;

namespace fs = std::filesystem;
using dos::test_support::built_program;
using dos::test_support::read_host_file;
using dos::test_support::VariableChanges;

namespace {

std::string dos_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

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

void expect_operator_screen_restored(const InstallRun& run) {
  ASSERT_FALSE(run.transcript.screens.empty());
  const TranscriptScreen& last = run.transcript.screens.back();
  EXPECT_NE(last.heading.find(" exit "), std::string::npos) << last.heading;
  for (std::size_t row = 1; row < last.rows.size(); ++row) {
    EXPECT_EQ(last.rows[row], std::string(80, ' ')) << "row " << row + 1;
  }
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
  for (const std::string& line : lines) stored.push_back(scramble::scramble_line(line));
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
  VariableChanges changes = {{"COMSPEC", "C:\\COMMAND.COM"},
                             {"DBPATH", std::nullopt},
                             {"INFORMIXDIR", std::nullopt},
                             {"DBCOLOR", std::nullopt}};
  for (const auto& [name, value] : variables) changes[name] = value;
  return dos::test_support::with_transcript(
      dos::test_support::run_on_machine(
          built_program("install"), tail, machine_.directory(),
          dos::test_support::headless(changes, keys, transcript_file())),
      transcript_file());
}

}  // namespace install::program_test

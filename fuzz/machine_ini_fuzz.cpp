// Reads machine.ini texts. A settings file that cannot be used must be refused with a message
// that names the file and the line; one that is taken must give drives the machine can use
// (directories, not files: the settings file itself is at hand to be named) and a video mode
// it has.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz_fault.h"
#include "dos/errors.h"
#include "dos/machine.h"
#include "dos/testing/test_machine.h"

namespace {

using fuzzing::fault;

bool is_digit(char character) {
  return character >= '0' && character <= '9';
}

// "DIRECTORY/machine.ini:LINE: why", with a line number from 1.
bool names_file_and_line(std::string_view message, std::string_view file) {
  if (!message.starts_with(file) || message.substr(file.size(), 1) != ":") return false;
  std::size_t position = file.size() + 1;
  const std::size_t digits_start = position;
  while (position < message.size() && is_digit(message[position])) ++position;
  if (position == digits_start || message[digits_start] == '0') return false;
  return message.substr(position, 2) == ": " && message.size() > position + 2;
}

void check_settings(const dos::MachineSettings& settings) {
  for (const auto& [letter, drive] : settings.drives) {
    if (letter < 'A' || letter > 'Z' || drive.letter != letter) fault("drive letter", {&letter, 1});
    if (drive.disks.empty()) fault("a drive without a disk", {&letter, 1});
    if (!drive.floppy && drive.disks.size() != 1) fault("a fixed disk with several", {&letter, 1});
    for (const auto& disk : drive.disks) {
      if (!disk.is_absolute()) fault("a disk directory that is not absolute", disk.string());
      std::error_code failure;
      if (std::filesystem::exists(disk, failure) && !std::filesystem::is_directory(disk, failure)) {
        fault("a disk directory that is a file", disk.string());
      }
    }
  }
  if (settings.video_mode != 3 && settings.video_mode != 7) {
    fault("a video mode other than 3 and 7", std::to_string(settings.video_mode));
  }
  if (settings.base_memory_kb > 65535 || settings.extended_memory_kb > 65535) {
    fault("memory beyond the CMOS registers", std::to_string(settings.base_memory_kb));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const dos::test_support::TemporaryMachine machine("");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  machine.write_file("machine.ini", text);

  const dos::Result<dos::MachineSettings> settings =
      dos::load_machine_settings(machine.directory());
  if (settings) {
    check_settings(*settings);
    return 0;
  }
  if (settings.error() != dos::error::invalid_data) {
    fault("refused with another code than 13", std::to_string(settings.error()));
  }
  const std::string file =
      (std::filesystem::absolute(machine.directory()).lexically_normal() / "machine.ini").string();
  if (!names_file_and_line(settings.message(), file)) fault("message", settings.message());
  return 0;
}

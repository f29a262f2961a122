#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/result.h"

namespace dos {

class HostIndex;

// One drive of machine.ini. A and B are floppy drives that may hold one of several disks.
struct Drive {
  char letter = 'C';  // upper case
  bool floppy = false;
  std::vector<std::filesystem::path> disks;     // absolute host directories; one for a fixed disk
  std::optional<std::uint64_t> capacity_bytes;  // [capacity]; none: the host file system's
};

// Everything machine.ini says, with its defaults filled in.
struct MachineSettings {
  std::filesystem::path directory;  // absolute host directory of the machine
  std::map<char, Drive> drives;
  unsigned base_memory_kb = 640;
  unsigned extended_memory_kb = 0;  // default: the host's memory above 1 MB, at most 65535
  int video_mode = 3;               // 3 colour, 7 monochrome
};

// Reads DIRECTORY/machine.ini (none there: a machine without drives). One that cannot be used
// is error 13 with a message that names the file and the line.
Result<MachineSettings> load_machine_settings(const std::filesystem::path& directory);
// The same for TEXT as the machine.ini of the machine DIRECTORY (absolute).
Result<MachineSettings> parse_machine_settings(std::string text,
                                               const std::filesystem::path& directory);

// What changes while the machine runs, kept in DIRECTORY/.state and shared by every program.
struct MachineState {
  char current_drive = 0;                           // 0: the first fixed drive
  std::map<char, std::string> current_directories;  // "\QV\BIN"; missing: the root
  std::map<char, int> inserted_disks;  // floppy: index into Drive::disks, -1 ejected; missing: 0
  unsigned restarts = 0;               // counted by the reboot utility
  // FILES= of the last boot: how many files may be open at once in a program, the five
  // standard handles counted (see open_files.h). 0: no boot has set it, no limit of DOS's.
  unsigned files = 0;
};

// The state that the text of a .state file holds; entries it cannot use are passed over.
MachineState parse_state_text(std::string_view text);

// The DOS machine a program runs on: its settings and its shared state. The state is read
// from disk at every question and written at every change, never cached, because another
// program (a child started through the command interpreter) may have changed it. What the
// process knows of its disks' directories (host_tree.h) is kept here, shared by its copies.
class Machine {
 public:
  explicit Machine(MachineSettings settings);

  // The machine named by DOS_MACHINE, else the current directory. Error 13 with a message
  // when it cannot be used (no such directory, a bad machine.ini).
  static Result<Machine> from_environment();
  static Result<Machine> open(const std::filesystem::path& directory);

  const MachineSettings& settings() const { return settings_; }
  const std::filesystem::path& directory() const { return settings_.directory; }

  MachineState state() const;
  // Reads the state, applies CHANGE and writes it back atomically (a new file renamed over
  // the old).
  Status update_state(const std::function<void(MachineState&)>& change) const;

  const Drive* drive(char letter) const;  // nullptr: an invalid drive; any case
  // Host directory of the disk now in LETTER; none for an invalid drive or an empty floppy drive.
  std::optional<std::filesystem::path> disk_root(char letter) const;
  // The label of the disk in LETTER: the first line of .label in its root; none without one.
  std::optional<std::string> volume_label(char letter) const;

  void swap_disk(char letter) const;   // the next disk of the list, after the last the first
  void eject_disk(char letter) const;  // leaves the drive empty

  char current_drive() const;  // the state's, or the first fixed drive
  // CMOS RAM of the real-time clock: 15h/16h base and 17h/18h extended memory in KB.
  std::uint8_t read_cmos(std::uint8_t reg) const;
  // B800 in colour modes, B000 in the monochrome mode 7.
  std::uint16_t video_segment() const;

  HostIndex& host_index() const { return *host_index_; }
  // The same, for what outlives the call that opened it (an open file).
  std::shared_ptr<HostIndex> shared_host_index() const { return host_index_; }

 private:
  MachineSettings settings_;
  std::shared_ptr<HostIndex> host_index_;
};

}  // namespace dos

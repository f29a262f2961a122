#include "dos/machine.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/host_tree.h"
#include "dos/small_file.h"

namespace dos {

namespace {

constexpr const char* state_file_name = ".state";
constexpr std::size_t longest_label = 11;
// A label's line is read no further than this: past it nothing could be kept.
constexpr std::size_t label_file_limit = 64;
// Far more than every drive's deepest current directory takes.
constexpr std::size_t state_file_limit = 64 * 1024;

// The whole text must be a number: "3x", an empty text and a value too large for int give nothing.
// A minus sign is accepted, which the -1 of an empty drive needs.
std::optional<int> parse_integer(std::string_view text) {
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, problem] = std::from_chars(text.data(), end, number);
  if (problem != std::errc() || stop != end || text.empty()) return std::nullopt;
  return number;
}

// Gives 0 for whatever is not a single letter A to Z in either case; callers take 0 as no drive.
char letter_of(std::string_view name) {
  if (name.size() != 1) return 0;
  const char letter = upper_case(name)[0];
  return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

// Applies one entry of .state. The file is the machine's own; an entry it cannot use is passed
// over, so that the machine falls back to its defaults for it.
void apply_state_entry(MachineState& state, std::string_view section, std::string_view key,
                       const std::string& value) {
  if (section == "state" && key == "drive") {
    state.current_drive = letter_of(value);
  } else if (section == "state" && key == "restarts") {
    if (const auto number = parse_integer(value); number && *number >= 0) {
      state.restarts = static_cast<unsigned>(*number);
    }
  } else if (section == "state" && key == "files") {
    if (const auto number = parse_integer(value); number && *number >= 0) {
      state.files = static_cast<unsigned>(*number);
    }
  } else if (section == "directories" && letter_of(key) != 0) {
    state.current_directories[letter_of(key)] = value;
  } else if (section == "disks" && letter_of(key) != 0) {
    if (const auto number = parse_integer(value)) state.inserted_disks[letter_of(key)] = *number;
  }
}

// Stripping "\r" as well lets lines that end in CR LF parse like the others.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// The state file is read line by line without a length limit: a deep current directory must
// come back whole, or relative names would resolve in one of its parents.
MachineState parse_state_text(std::string_view text) {
  MachineState state;
  std::string section;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // A last line without a newline leaves the text empty, which ends the loop after that line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = std::string(trimmed(line.substr(1, line.size() - 2)));
      continue;
    }
    // The first "=" splits the line, so a directory such as C:\A=B keeps its own.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    apply_state_entry(state, section, trimmed(line.substr(0, equals)),
                      std::string(trimmed(line.substr(equals + 1))));
  }
  return state;
}

namespace {

std::string state_text(const MachineState& state) {
  std::string text = "; The DOS machine's current drive, directories and disks.\n[state]\n";
  if (state.current_drive != 0) text += "drive = " + std::string(1, state.current_drive) + "\n";
  text += "restarts = " + std::to_string(state.restarts) + "\n";
  if (state.files != 0) text += "files = " + std::to_string(state.files) + "\n";
  text += "[directories]\n";
  for (const auto& [letter, directory] : state.current_directories) {
    text += std::string(1, letter) + " = " + directory + "\n";
  }
  text += "[disks]\n";
  for (const auto& [letter, disk] : state.inserted_disks) {
    text += std::string(1, letter) + " = " + std::to_string(disk) + "\n";
  }
  return text;
}

// Writes TEXT to PATH through a new file renamed over the old one, so that a reader sees the
// old state or the new one, never a part.
Status write_atomically(const std::filesystem::path& path, const std::string& text) {
  // The new file sits beside the old one because a rename cannot cross file systems. The process
  // number keeps two programs from writing the same temporary file: process 123 uses
  // .state.123.new.
  std::filesystem::path temporary = path;
  temporary += ".";
  temporary += std::to_string(getpid());
  temporary += ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return Failure{error_from_errno(errno)};
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Saved at once, because fclose may overwrite errno.
  const int write_errno = errno;
  // fclose flushes what is still buffered, so a full disk may show only here. It is called first
  // in the condition, so the file is closed even after a failed write.
  if (std::fclose(file) != 0 || !written) {
    const int failure = error_from_errno(written ? errno : write_errno);
    std::remove(temporary.c_str());
    // A failure must not carry the code for success, so an unset errno is reported as a write
    // error.
    return Failure{failure == error::none ? error::disk_write : failure};
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int failure = error_from_errno(errno);
    std::remove(temporary.c_str());
    return Failure{failure};
  }
  return {};
}

}  // namespace

Machine::Machine(MachineSettings settings)
    : settings_(std::move(settings)), host_index_(std::make_shared<HostIndex>()) {}

Result<Machine> Machine::from_environment() {
  const char* named = std::getenv("DOS_MACHINE");
  // A variable that is set but empty counts as not set, and the current directory is used.
  if (named != nullptr && *named != '\0') return open(named);
  std::error_code failure;
  const std::filesystem::path current = std::filesystem::current_path(failure);
  if (failure) {
    return Failure{error::invalid_data,
                   "the current directory cannot be read: " + failure.message()};
  }
  return open(current);
}

Result<Machine> Machine::open(const std::filesystem::path& directory) {
  std::error_code failure;
  if (!std::filesystem::is_directory(directory, failure)) {
    return Failure{error::invalid_data, directory.string() + ": no such machine directory"};
  }
  Result<MachineSettings> settings = load_machine_settings(directory);
  DOS_TRY(settings);
  return Machine(std::move(settings).value());
}

MachineState Machine::state() const {
  // A state that cannot be read (missing, no regular file, far too long) is a fresh machine's;
  // the next change writes a proper one in its place.
  const Result<std::string> contents =
      read_small_file(settings_.directory / state_file_name, state_file_limit, Overlong::refuse);
  if (!contents) return {};
  return parse_state_text(*contents);
}

// Entries that CHANGE leaves alone are carried over, but the file is written anew from
// MachineState, so comments and unknown keys in it are lost.
Status Machine::update_state(const std::function<void(MachineState&)>& change) const {
  MachineState state = this->state();
  change(state);
  return write_atomically(settings_.directory / state_file_name, state_text(state));
}

// The pointer leads into settings_, so it is good only as long as this Machine; null means there
// is no such drive.
const Drive* Machine::drive(char letter) const {
  const std::string name(1, letter);
  const auto found = settings_.drives.find(upper_case(name)[0]);
  return found == settings_.drives.end() ? nullptr : &found->second;
}

std::optional<std::filesystem::path> Machine::disk_root(char letter) const {
  const Drive* found = drive(letter);
  if (found == nullptr || found->disks.empty()) return std::nullopt;
  if (!found->floppy) return found->disks.front();
  const MachineState now = state();
  const auto inserted = now.inserted_disks.find(found->letter);
  // Without a stored entry the first disk is in the drive.
  const int disk = inserted == now.inserted_disks.end() ? 0 : inserted->second;
  if (disk < 0) return std::nullopt;
  // A list that machine.ini has since made shorter starts again at its first disk.
  const auto index = static_cast<std::size_t>(disk);
  // With two disks left in the list, a stored 4 gives the first of them.
  return index < found->disks.size() ? found->disks[index] : found->disks.front();
}

std::optional<std::string> Machine::volume_label(char letter) const {
  const std::optional<std::filesystem::path> root = disk_root(letter);
  if (!root) return std::nullopt;
  // The label file obeys the drive's bounds like every other name on it.
  std::error_code failure;
  const std::filesystem::path canonical_root = std::filesystem::canonical(*root, failure);
  if (failure || !stays_inside(canonical_root, *root / ".label")) return std::nullopt;
  const Result<std::string> contents =
      read_small_file(*root / ".label", label_file_limit, Overlong::cut);
  if (!contents) return std::nullopt;
  std::string line = contents->substr(0, contents->find_first_of("\r\n"));
  if (line.size() > longest_label) line.resize(longest_label);
  if (line.empty()) return std::nullopt;
  return line;
}

void Machine::swap_disk(char letter) const {
  const Drive* found = drive(letter);
  if (found == nullptr || !found->floppy) return;
  const auto count = static_cast<int>(found->disks.size());
  // A disk change that cannot be stored leaves the drive as it was, as a stuck drive door would.
  static_cast<void>(update_state([&](MachineState& state) {
    const auto inserted = state.inserted_disks.find(found->letter);
    const int disk = inserted == state.inserted_disks.end() ? 0 : inserted->second;
    // With three disks the numbers run 0, 1, 2 and back to 0. An ejected drive, at -1, gets its
    // first disk again.
    state.inserted_disks[found->letter] = disk < 0 || disk + 1 >= count ? 0 : disk + 1;
  }));
}

void Machine::eject_disk(char letter) const {
  const Drive* found = drive(letter);
  if (found == nullptr || !found->floppy) return;
  static_cast<void>(
      update_state([&](MachineState& state) { state.inserted_disks[found->letter] = -1; }));
}

// The stored choice counts only while the settings still have that drive. Otherwise the first
// drive that is not a floppy is taken, then the first drive of any kind; 0 means the machine has
// none.
char Machine::current_drive() const {
  const char chosen = state().current_drive;
  if (chosen != 0 && drive(chosen) != nullptr) return chosen;
  for (const auto& [letter, found] : settings_.drives) {
    if (!found.floppy) return letter;
  }
  return settings_.drives.empty() ? 0 : settings_.drives.begin()->first;
}

// Memory sizes are given in KB, split into a low and a high byte: 640 is 0x0280, so 0x15 reads
// 0x80 and 0x16 reads 0x02. Registers not listed read as 0.
std::uint8_t Machine::read_cmos(std::uint8_t reg) const {
  switch (reg) {
    case 0x15:
      return static_cast<std::uint8_t>(settings_.base_memory_kb & 0xFF);
    case 0x16:
      return static_cast<std::uint8_t>((settings_.base_memory_kb >> 8) & 0xFF);
    case 0x17:
      return static_cast<std::uint8_t>(settings_.extended_memory_kb & 0xFF);
    case 0x18:
      return static_cast<std::uint8_t>((settings_.extended_memory_kb >> 8) & 0xFF);
    default:
      return 0;
  }
}

std::uint16_t Machine::video_segment() const {
  // Mode 7 is the monochrome text mode, whose screen memory starts at B000; the colour text modes
  // use B800.
  return settings_.video_mode == 7 ? 0xB000 : 0xB800;
}

}  // namespace dos

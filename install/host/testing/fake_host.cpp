#include "install/host/testing/fake_host.h"

#include <algorithm>
#include <cstring>

#include "dos/console/screen.h"
#include "dos/search.h"

namespace install {

namespace {

constexpr std::size_t default_capacity_bytes = 64u << 20;
constexpr int no_more_keys_status = 125;
constexpr std::uint8_t directory_attribute = 0x10;
constexpr char ctrl_z = 26;

std::string upper_ascii(std::string_view text) {
  std::string upper(text);
  for (char& character : upper) {
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 32);
  }
  return upper;
}

// The directory part of a full name: "C:\QV" for "C:\QV\X.DAT", "C:" for "C:\X.DAT".
std::string parent_of(const std::string& name) {
  const std::size_t last = name.rfind('\\');
  return last == std::string::npos ? name.substr(0, 2) : name.substr(0, last);
}

std::string last_name_of(const std::string& name) {
  const std::size_t last = name.rfind('\\');
  return last == std::string::npos ? name.substr(2) : name.substr(last + 1);
}

// Heap bytes of the fake, counted back when the block is dropped.
class FakeHeapStorage final : public HeapBlock::Storage {
 public:
  FakeHeapStorage(std::size_t size, std::size_t& in_use, HeapPlacement& placement,
                  std::uint32_t address)
      : bytes_(size), in_use_(in_use), placement_(placement), address_(address) {
    in_use_ += size;
  }
  ~FakeHeapStorage() override {
    in_use_ -= bytes_.size();
    placement_.release(address_);
  }
  std::span<std::byte> bytes() override { return bytes_; }
  std::uint32_t linear_address() const override { return address_; }

 private:
  std::vector<std::byte> bytes_;
  std::size_t& in_use_;
  HeapPlacement& placement_;
  std::uint32_t address_;
};

}  // namespace

FakeHost::FakeHost() : screen_(std::make_unique<dos::Screen>()) {
  add_drive('C');
}

FakeHost::~FakeHost() = default;

// ---- set-up ----

void FakeHost::press(std::string_view key_codes) {
  for (char code : key_codes) keys_.push_back(static_cast<std::uint8_t>(code));
}

void FakeHost::press_extended(std::uint8_t scan_code) {
  keys_.push_back(0);
  keys_.push_back(scan_code);
}

void FakeHost::add_drive(char letter, std::optional<std::string> label) {
  drives_[upper_ascii(std::string(1, letter))[0]] = Drive{true, std::move(label), std::nullopt};
}

void FakeHost::eject_disk(char letter) {
  drives_.at(letter).disk_inserted = false;
}

void FakeHost::set_capacity(char letter, std::size_t bytes) {
  drives_.at(letter).capacity_bytes = bytes;
}

void FakeHost::add_directory(std::string_view name) {
  directories_.insert(full_name(name));
}

void FakeHost::add_file(std::string_view name, std::string_view bytes, ReadOnly read_only) {
  files_[full_name(name)] = StoredFile{std::string(bytes), read_only == ReadOnly::yes, false};
}

void FakeHost::fail_reads(std::string_view name) {
  files_.at(full_name(name)).read_fault = true;
}

void FakeHost::queue_program_outcome(int error, std::uint16_t exit_word) {
  program_outcomes_.push_back({error, exit_word});
}

// ---- what the test looks at ----

std::optional<std::string> FakeHost::file(std::string_view name) const {
  const auto found = files_.find(full_name(name));
  if (found == files_.end()) return std::nullopt;
  return found->second.bytes;
}

bool FakeHost::directory_exists(std::string_view name) const {
  return directories_.contains(full_name(name));
}

std::vector<std::string> FakeHost::events_starting(std::string_view prefix) const {
  std::vector<std::string> matching;
  for (const std::string& event : events) {
    if (event.starts_with(prefix)) matching.push_back(event);
  }
  return matching;
}

std::vector<std::uint8_t> FakeHost::cells() const {
  const auto memory = screen_->memory();
  return {memory.begin(), memory.end()};
}

std::string FakeHost::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= dos::screen_columns; ++column) {
    text += static_cast<char>(character_at(column, row));
  }
  return text;
}

std::uint8_t FakeHost::character_at(int column, int row) const {
  return screen_->character_at(column - 1, row - 1);
}

std::uint8_t FakeHost::attribute_at(int column, int row) const {
  return screen_->attribute_at(column - 1, row - 1);
}

// ---- console ----

void FakeHost::write(std::string_view text) {
  screen_->write(text);
}

void FakeHost::set_window(WindowCorners corners) {
  screen_->set_window({corners.left - 1, corners.top - 1, corners.right - 1, corners.bottom - 1});
}

WindowCorners FakeHost::window() const {
  const dos::Window window = screen_->window();
  return {window.left + 1, window.top + 1, window.right + 1, window.bottom + 1};
}

void FakeHost::clear_window() {
  screen_->clear_window();
}

void FakeHost::set_cursor(int column, int row) {
  screen_->set_cursor(column - 1, row - 1);
}

int FakeHost::cursor_column() const {
  return screen_->cursor_column() + 1;
}

int FakeHost::cursor_row() const {
  return screen_->cursor_row() + 1;
}

void FakeHost::set_text_attribute(std::uint8_t attribute) {
  screen_->set_attribute(attribute);
}

std::uint8_t FakeHost::text_attribute() const {
  return screen_->attribute();
}

std::span<std::uint8_t> FakeHost::screen_memory(std::uint16_t segment) {
  const std::uint16_t video_segment = mode == 7 ? 0xB000 : 0xB800;
  if (segment != video_segment) return {};
  return screen_->memory();
}

std::uint8_t FakeHost::read_key() {
  std::vector<std::string> rows;
  for (int row = 1; row <= dos::screen_rows; ++row) rows.push_back(row_text(row));
  key_wait_screens.push_back(std::move(rows));
  if (keys_.empty()) {
    events.push_back("end " + std::to_string(no_more_keys_status));
    standard_error += "no more keys\n";
    throw ProgramEnded{no_more_keys_status};
  }
  const std::uint8_t code = keys_.front();
  keys_.pop_front();
  second_code_next_ = !second_code_next_ && code == 0;
  events.push_back("key " + std::to_string(code));
  return code;
}

bool FakeHost::key_waiting() {
  return second_code_next_ && !keys_.empty();
}

void FakeHost::sound(unsigned hz) {
  events.push_back("sound " + std::to_string(hz));
}

void FakeHost::no_sound() {
  events.push_back("no sound");
}

void FakeHost::delay(unsigned milliseconds) {
  events.push_back("delay " + std::to_string(milliseconds));
}

// ---- environment and programs ----

std::string FakeHost::get_environment(std::string_view name) {
  const auto found = environment.find(name);
  return found == environment.end() ? std::string() : found->second;
}

void FakeHost::run_program(std::string_view program, std::string_view tail) {
  events.push_back("run " + std::string(program) + " " + std::string(tail));
  ProgramOutcome outcome;
  if (!program_outcomes_.empty()) {
    outcome = program_outcomes_.front();
    program_outcomes_.pop_front();
  }
  last_host_error_ = outcome.error;
  program_exit_code_ = outcome.error == 0 ? outcome.exit_word : 0;
}

std::optional<FoundFile> FakeHost::find_first(std::string_view pattern, std::uint8_t attributes) {
  const std::string full_pattern = full_name(pattern);
  last_host_error_ = check_parent(full_pattern);
  if (last_host_error_ != 0) return std::nullopt;
  if (attributes == volume_label_attribute) {
    const Drive& drive = drives_.at(full_pattern[0]);
    if (!drive.label) {
      last_host_error_ = dos_error::no_more_files;
      return std::nullopt;
    }
    return FoundFile{*drive.label, volume_label_attribute, 0};
  }
  const std::string directory = parent_of(full_pattern);
  const std::string name_pattern = last_name_of(full_pattern);
  for (const auto& [name, stored] : files_) {
    if (last_name_of(name).starts_with('.')) continue;  // a replacement being written
    if (parent_of(name) == directory && dos::wildcard_match(name_pattern, last_name_of(name))) {
      return FoundFile{last_name_of(name), static_cast<std::uint8_t>(stored.read_only ? 1 : 0),
                       static_cast<std::uint32_t>(stored.bytes.size())};
    }
  }
  if ((attributes & directory_attribute) != 0) {
    for (const std::string& name : directories_) {
      if (parent_of(name) == directory && dos::wildcard_match(name_pattern, last_name_of(name))) {
        return FoundFile{last_name_of(name), directory_attribute, 0};
      }
    }
  }
  last_host_error_ = dos_error::no_more_files;
  return std::nullopt;
}

std::int32_t FakeHost::free_space(int drive_number) {
  const char letter = static_cast<char>('A' + drive_number - 1);
  const auto found = drives_.find(letter);
  if (found == drives_.end() || !found->second.disk_inserted) return -1;
  const std::size_t capacity = found->second.capacity_bytes.value_or(default_capacity_bytes);
  const std::size_t used = used_bytes(letter);
  return static_cast<std::int32_t>(
      std::min<std::size_t>(capacity > used ? capacity - used : 0, 0x7FFFFFFF));
}

// ---- directories ----

int FakeHost::make_directory(std::string_view path) {
  const std::string name = full_name(path);
  if (const int error = check_parent(name); error != 0) return error;
  if (directories_.contains(name) || files_.contains(name)) return dos_error::access_denied;
  directories_.insert(name);
  return 0;
}

int FakeHost::change_directory(std::string_view path) {
  const std::string name = full_name(path);
  const char drive = name[0];
  if (const int error = check_parent(name + "\\"); error != 0) return error;
  const bool root = name.size() == 2;
  if (!root && !directories_.contains(name)) return dos_error::path_not_found;
  current_directories_[drive] = name.substr(2);
  if (path.size() >= 2 && path[1] == ':') current_drive_ = drive;
  return 0;
}

std::string FakeHost::current_directory() {
  const auto found = current_directories_.find(current_drive_);
  const std::string directory = found == current_directories_.end() ? "" : found->second;
  return std::string(1, current_drive_) + ":" + (directory.empty() ? "\\" : directory);
}

// ---- files ----

OpenedFile FakeHost::open_file(std::string_view name, FileAccess access) {
  const std::string full = full_name(name);
  if (const int error = check_parent(full); error != 0) return {-1, error};
  if (directories_.contains(full)) return {-1, dos_error::access_denied};
  const auto found = files_.find(full);
  if (found == files_.end()) return {-1, dos_error::file_not_found};
  if (access == FileAccess::read_write && found->second.read_only) {
    return {-1, dos_error::access_denied};
  }
  const int handle = next_handle_++;
  open_files_[handle] = OpenFile{full, access, 0, std::nullopt};
  return {handle, 0};
}

OpenedFile FakeHost::create_file(std::string_view name) {
  const std::string full = full_name(name);
  if (const int error = check_parent(full); error != 0) return {-1, error};
  if (directories_.contains(full)) return {-1, dos_error::access_denied};
  const auto found = files_.find(full);
  if (found != files_.end() && found->second.read_only) return {-1, dos_error::access_denied};
  files_[full] = StoredFile{};
  const int handle = next_handle_++;
  open_files_[handle] = OpenFile{full, FileAccess::read_write, 0, std::nullopt};
  return {handle, 0};
}

std::size_t FakeHost::read_block(int handle, std::span<std::byte> buffer) {
  OpenFile& open = open_file_for(handle);
  StoredFile& stored = stored_file_for(handle);
  if (stored.read_fault) io_error_stop(io_error::disk_read);
  const std::size_t available =
      open.position < stored.bytes.size() ? stored.bytes.size() - open.position : 0;
  const std::size_t count = std::min(available, buffer.size());
  if (count > 0) std::memcpy(buffer.data(), stored.bytes.data() + open.position, count);
  open.position += count;
  events.push_back("read " + std::to_string(count));
  return count;
}

std::size_t FakeHost::write_block(int handle, std::span<const std::byte> bytes) {
  OpenFile& open = open_file_for(handle);
  StoredFile& stored = stored_file_for(handle);
  if (open.access != FileAccess::read_write) io_error_stop(io_error::disk_write);
  const char drive = open.name[0];
  const std::size_t capacity = drives_.at(drive).capacity_bytes.value_or(default_capacity_bytes);
  const std::size_t used = used_bytes(drive);
  const std::size_t growth_room = capacity > used ? capacity - used : 0;
  const std::size_t end = open.position + bytes.size();
  std::size_t count = bytes.size();
  if (end > stored.bytes.size() && end - stored.bytes.size() > growth_room) {
    count = stored.bytes.size() + growth_room - open.position;
  }
  if (stored.bytes.size() < open.position + count) stored.bytes.resize(open.position + count);
  std::memcpy(stored.bytes.data() + open.position, bytes.data(), count);
  open.position += count;
  return count;
}

std::optional<std::string> FakeHost::read_line(int handle) {
  OpenFile& open = open_file_for(handle);
  StoredFile& stored = stored_file_for(handle);
  if (stored.read_fault) io_error_stop(io_error::disk_read);
  const std::string& bytes = stored.bytes;
  if (open.position >= bytes.size() || bytes[open.position] == ctrl_z) return std::nullopt;
  std::string line;
  while (open.position < bytes.size() && bytes[open.position] != ctrl_z) {
    const char character = bytes[open.position++];
    if (character == '\r') {
      if (open.position < bytes.size() && bytes[open.position] == '\n') ++open.position;
      break;
    }
    if (line.size() < 255) line += character;
  }
  return line;
}

void FakeHost::close_file(int handle) {
  if (open_file_for(handle).replaces) {
    discard_replacement(handle);
    return;
  }
  open_files_.erase(handle);
}

int FakeHost::delete_file(std::string_view name) {
  const std::string full = full_name(name);
  if (const int error = check_parent(full); error != 0) return error;
  const auto found = files_.find(full);
  if (found == files_.end()) {
    return directories_.contains(full) ? dos_error::access_denied : dos_error::file_not_found;
  }
  if (found->second.read_only) return dos_error::access_denied;
  files_.erase(found);
  return 0;
}

bool FakeHost::file_present(std::string_view name) {
  const std::string full = full_name(name);
  return check_parent(full) == 0 && files_.contains(full);
}

bool FakeHost::same_file(std::string_view first, std::string_view second) {
  return file_present(first) && full_name(first) == full_name(second);
}

OpenedFile FakeHost::create_replacement(std::string_view target) {
  const std::string full = full_name(target);
  if (const int error = check_parent(full); error != 0) return {-1, error};
  if (full.size() == 2 || directories_.contains(full)) return {-1, dos_error::access_denied};
  const auto found = files_.find(full);
  if (found != files_.end() && found->second.read_only) return {-1, dos_error::access_denied};
  const int handle = next_handle_++;
  // A last name beginning with "." stands for a name that no DOS name reaches.
  const std::string hidden =
      parent_of(full) + "\\." + last_name_of(full) + "." + std::to_string(handle);
  files_[hidden] = StoredFile{};
  open_files_[handle] = OpenFile{hidden, FileAccess::read_write, 0, full};
  return {handle, 0};
}

int FakeHost::commit_replacement(int handle) {
  OpenFile& open = open_file_for(handle);
  if (!open.replaces) return dos_error::invalid_handle;
  const std::string hidden = open.name;
  const std::string target = *open.replaces;
  open_files_.erase(handle);
  const auto found = files_.find(target);
  if (directories_.contains(target) || (found != files_.end() && found->second.read_only)) {
    files_.erase(hidden);
    return dos_error::access_denied;
  }
  files_[target] = std::move(files_.at(hidden));
  files_.erase(hidden);
  return 0;
}

void FakeHost::discard_replacement(int handle) {
  OpenFile& open = open_file_for(handle);
  if (!open.replaces) return;
  files_.erase(open.name);
  open_files_.erase(handle);
}

// ---- heap, command line, swapping spawn, ends ----

std::optional<HeapBlock> FakeHost::take_heap(std::size_t bytes) {
  if (heap_in_use_ + bytes > heap_capacity_) return std::nullopt;
  const std::optional<std::uint32_t> address = heap_placement_.place(bytes);
  if (!address) return std::nullopt;
  return HeapBlock(
      std::make_unique<FakeHeapStorage>(bytes, heap_in_use_, heap_placement_, *address));
}

std::uint8_t FakeHost::read_cmos(std::uint8_t register_index) {
  switch (register_index) {
    case 0x15:
      return static_cast<std::uint8_t>(base_memory_kb & 0xFF);
    case 0x16:
      return static_cast<std::uint8_t>((base_memory_kb >> 8) & 0xFF);
    case 0x17:
      return static_cast<std::uint8_t>(extended_memory_kb & 0xFF);
    case 0x18:
      return static_cast<std::uint8_t>((extended_memory_kb >> 8) & 0xFF);
    default:
      return 0;
  }
}

std::string FakeHost::parameter(int index) const {
  if (index < 1 || index > parameter_count()) return {};
  return parameters[static_cast<std::size_t>(index - 1)];
}

void FakeHost::swap_spawn_init(std::string_view swap_directory, int swap_kinds,
                               int minimum_resident, int stack_setting) {
  events.push_back("swap init " + std::string(swap_directory) + " " + std::to_string(swap_kinds) +
                   " " + std::to_string(minimum_resident) + " " + std::to_string(stack_setting));
}

void FakeHost::swap_interrupt_vectors() {
  events.push_back("swap vectors");
}

int FakeHost::swap_spawn(std::string_view program, std::string_view tail, int) {
  events.push_back("swap spawn " + std::string(program) + " " + std::string(tail));
  return 0;
}

void FakeHost::stop_with_io_error(int error_code) {
  standard_error += "Runtime error " + std::to_string(error_code) + "\n";
  events.push_back("runtime error " + std::to_string(error_code));
  throw ProgramEnded{error_code};
}

void FakeHost::stop_with_exit_code(int exit_code) {
  events.push_back("end " + std::to_string(exit_code));
  throw ProgramEnded{exit_code};
}

// ---- inside ----

std::string FakeHost::full_name(std::string_view name) const {
  std::string full = upper_ascii(name);
  if (full.size() < 2 || full[1] != ':') full = std::string(1, current_drive_) + ":" + full;
  if (full.size() == 2 || full[2] != '\\') {
    const auto found = current_directories_.find(full[0]);
    const std::string directory = found == current_directories_.end() ? "" : found->second;
    full = full.substr(0, 2) + directory + "\\" + full.substr(2);
  }
  while (full.size() > 3 && full.back() == '\\') full.pop_back();
  if (full.size() == 3) full.pop_back();  // "C:\" is the root, "C:"
  return full;
}

int FakeHost::check_parent(const std::string& name) const {
  const auto drive = drives_.find(name[0]);
  if (drive == drives_.end()) return dos_error::invalid_drive;
  if (!drive->second.disk_inserted) return dos_error::drive_not_ready;
  const std::string parent = parent_of(name);
  if (parent.size() > 2 && !directories_.contains(parent)) return dos_error::path_not_found;
  return 0;
}

std::size_t FakeHost::used_bytes(char drive) const {
  std::size_t used = 0;
  for (const auto& [name, stored] : files_) {
    if (name[0] == drive) used += stored.bytes.size();
  }
  return used;
}

FakeHost::OpenFile& FakeHost::open_file_for(int handle) {
  const auto found = open_files_.find(handle);
  if (found == open_files_.end()) io_error_stop(io_error::file_not_open);
  return found->second;
}

FakeHost::StoredFile& FakeHost::stored_file_for(int handle) {
  return files_.at(open_file_for(handle).name);
}

}  // namespace install

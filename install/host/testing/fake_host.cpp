/*
 * Plays a DOS machine in memory for tests: drives, directories, files, screen, keys and heap are
 * plain containers and counters that the test fills and looks at. Names from the test and from the
 * program both go through fold, which makes them full and upper case, so that they meet as the
 * same keys in files_ and directories_; resolve then adds the checks that the program's own calls
 * need. An open handle holds the name of its file and a position, not the bytes, so reads and
 * writes reach the stored file directly. Calls such as sounds, delays and spawned programs leave a
 * line in events. The end of the program is thrown as ProgramEnded, which the test has to catch.
 */
#include "install/host/testing/fake_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>

#include "dos/console/key_script.h"
#include "dos/console/screen.h"
#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/search.h"

namespace install {

namespace {

// 67,108,864 bytes, the size of a drive until set_capacity gives it another.
constexpr std::size_t default_capacity_bytes = 64u << 20;
constexpr int no_more_keys_status = 125;
constexpr char ctrl_z = 26;
constexpr std::size_t line_limit = 255;  // characters of a text line that are read
// free_space returns a signed 32-bit number, so a larger amount is cut to this before the cast.
constexpr std::int32_t largest_free_space = 2147483647;
// A full name of just this length is the root. The root is never put in directories_, so code that
// looks there has to treat this length apart.
constexpr std::size_t root_length = 3;  // "C:\"

// The directory that holds the full name NAME: "C:\QV" for "C:\QV\X.DAT", "C:\" for "C:\X".
std::string parent_of(const std::string& name) {
  // The directory comes back with its closing backslash. "C:\QV\" has six characters and loses it;
  // "C:\" has three and must keep it to stay a root.
  std::string directory = dos::split_last_name(name).directory;
  if (directory.size() > root_length) directory.pop_back();
  return directory;
}

std::string last_name_of(const std::string& name) {
  return dos::split_last_name(name).name;
}

// For mistakes in the test's own set-up. It aborts instead of throwing ProgramEnded, so such a
// mistake can't pass for an end of the program under test.
[[noreturn]] void stop_test(const std::string& message) {
  std::fprintf(stderr, "fake host: %s\n", message.c_str());
  std::abort();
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
  // Filled with zeros at the start, and never resized, so the destructor takes off just the size
  // that the constructor added.
  std::vector<std::byte> bytes_;
  std::size_t& in_use_;
  HeapPlacement& placement_;
  std::uint32_t address_;
};

}  // namespace

FakeHost::FakeHost() : screen_(std::make_unique<dos::Screen>()) {
  // Other letters need add_drive before a name can use them, because fold refuses a drive that is
  // not in drives_.
  add_drive('C');
}

FakeHost::~FakeHost() = default;

// ---- set-up ----

void FakeHost::press(std::string_view key_codes) {
  // The cast keeps codes above 127 as 128 to 255 where char is signed. A zero in the text starts a
  // two-code key, just as press_extended does.
  for (char code : key_codes) keys_.push_back(static_cast<std::uint8_t>(code));
}

void FakeHost::press_extended(std::uint8_t scan_code) {
  // An extended key is read as two codes: for the up arrow, scan code 72, read_key gives 0 and
  // then 72.
  keys_.push_back(0);
  keys_.push_back(scan_code);
}

void FakeHost::press_script(std::string_view key_script) {
  const dos::Result<dos::KeyScript> script = dos::parse_key_script(key_script);
  if (!script) stop_test("key script: " + script.message());
  for (const dos::OperatorInput& step : script->steps) {
    const auto* key = std::get_if<dos::BiosKey>(&step);
    if (key == nullptr) stop_test("key script: host commands need a real machine");
    if (key->extended()) {
      press_extended(key->scan);
    } else {
      keys_.push_back(key->code);
    }
  }
}

void FakeHost::add_drive(char letter, std::optional<std::string> label) {
  // The letter is stored in upper case, as fold produces it. Adding a letter again replaces the
  // whole record: the disk is in and the capacity is back at the default, while the files of that
  // drive stay in files_.
  drives_[dos::upper_case(std::string(1, letter))[0]] = Drive{true, std::move(label), std::nullopt};
}

void FakeHost::eject_disk(char letter) {
  // The letter must be upper case and already added, or at() throws. The files are kept; resolve
  // answers drive_not_ready for names on the drive.
  drives_.at(letter).disk_inserted = false;
}

void FakeHost::set_capacity(char letter, std::size_t bytes) {
  drives_.at(letter).capacity_bytes = bytes;
}

void FakeHost::add_directory(std::string_view name) {
  const std::string full = setup_name(name);
  if (full.size() > root_length) add_directories_to(full);
}

void FakeHost::add_file(std::string_view name, std::string_view bytes, ReadOnly read_only) {
  const std::string full = setup_name(name);
  if (full.size() <= root_length) stop_test("a root is no file: " + std::string(name));
  // The directories above the file are made as needed, unlike in create_file, where they must
  // exist. A file already stored under the name is replaced, with its read-only mark and read
  // fault.
  add_directories_to(parent_of(full));
  files_[full] = StoredFile{std::string(bytes), read_only == ReadOnly::yes, false};
}

void FakeHost::fail_reads(std::string_view name) {
  // The file must have been added before. From then on read_block and read_line stop with a disk
  // read error, while try_read_block returns nothing and lets the program go on.
  files_.at(setup_name(name)).read_fault = true;
}

void FakeHost::queue_program_outcome(int error, std::uint16_t exit_word) {
  // Outcomes are used up in the order queued, one for each run_program; swap_spawn takes none.
  program_outcomes_.push_back({error, exit_word});
}

// ---- what the test looks at ----

std::optional<std::string> FakeHost::file(std::string_view name) const {
  // Nothing is returned for a file that does not exist, an empty string for one that has no bytes.
  const auto found = files_.find(setup_name(name));
  if (found == files_.end()) return std::nullopt;
  return found->second.bytes;
}

bool FakeHost::directory_exists(std::string_view name) const {
  const std::string full = setup_name(name);
  return full.size() == root_length || directories_.contains(full);
}

std::vector<std::string> FakeHost::events_starting(std::string_view prefix) const {
  std::vector<std::string> matching;
  for (const std::string& event : events) {
    if (event.starts_with(prefix)) matching.push_back(event);
  }
  return matching;
}

std::vector<std::uint8_t> FakeHost::cells() const {
  // A copy, so a test can keep it and compare it with the screen after later output.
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
  // The callers count columns and rows from 1, the screen from 0: column 1, row 1 is its cell 0,
  // 0. The window and cursor methods shift in the same way.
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
  // A window of 1, 1, 80, 25 becomes 0, 0, 79, 24 on the screen; window() adds the ones back.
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
  // Mode 7 is the monochrome text mode, with its memory at B000; the colour text modes have theirs
  // at B800. A segment that does not fit the mode gets an empty span, so callers must look at the
  // size before they write.
  const std::uint16_t video_segment = mode == 7 ? 0xB000 : 0xB800;
  if (segment != video_segment) return {};
  return screen_->memory();
}

std::uint8_t FakeHost::read_key() {
  // The screen is recorded before the queue is checked, so the last entry shows what the program
  // displayed when it asked for a key that was not there.
  std::vector<std::string> rows;
  for (int row = 1; row <= dos::screen_rows; ++row) rows.push_back(row_text(row));
  key_wait_screens.push_back(std::move(rows));
  // A real machine would wait here for ever; the fake ends the program with its own status
  // instead.
  if (keys_.empty()) {
    events.push_back("end " + std::to_string(no_more_keys_status));
    standard_error += "no more keys\n";
    throw ProgramEnded{no_more_keys_status};
  }
  const std::uint8_t code = keys_.front();
  keys_.pop_front();
  // True between the two codes of an extended key. For 0, 72 it becomes true after the 0 and false
  // after the 72. The old value is tested too, so that a second code of 0 does not start another
  // pair.
  second_code_next_ = !second_code_next_ && code == 0;
  events.push_back("key " + std::to_string(code));
  return code;
}

bool FakeHost::key_waiting() {
  // Reports only the second half of an extended key. A plain key in the queue is not announced,
  // though read_key would return it at once.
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
  // A variable that is not set and one set to nothing give the same answer.
  return found == environment.end() ? std::string() : found->second;
}

void FakeHost::run_program(std::string_view program, std::string_view tail) {
  events.push_back("run " + std::string(program) + " " + std::string(tail));
  ProgramOutcome outcome;
  // With nothing queued, the outcome keeps the default values of ProgramOutcome.
  if (!program_outcomes_.empty()) {
    outcome = program_outcomes_.front();
    program_outcomes_.pop_front();
  }
  last_host_error_ = outcome.error;
  // The exit word counts only if the program started: a queued error 2 with exit word 5 leaves
  // error 2 and exit code 0.
  program_exit_code_ = outcome.error == 0 ? outcome.exit_word : 0;
}

std::optional<FoundFile> FakeHost::find_first(std::string_view pattern, std::uint8_t attributes) {
  // The last name is the pattern, searched in the directory before it, as the machine cuts it.
  dos::DirectoryAndName parts = dos::split_last_name(pattern);
  std::string& directory_name = parts.directory;
  // A pattern without a directory means the current one: "*.*" is searched in "." and "A:*.*" in
  // "A:.", the current directory of drive A.
  if (directory_name.empty() || directory_name.back() == ':') directory_name += '.';
  // The pattern is cut to 8.3 as every name is.
  const std::string name_pattern = dos::eight_dot_three(parts.name);

  // Only a search for the label attribute alone takes this path; combined with other bits it is an
  // ordinary search. The label is returned whatever the pattern, and fold suffices because the
  // directory need not exist, only the drive.
  if (attributes == volume_label_attribute) {
    char letter = 0;
    dos::Result<std::vector<std::string>> folded = fold(directory_name, letter);
    const Drive* drive = folded ? &drives_.at(letter) : nullptr;
    // The order of the tests matters: drive is null when the name could not be folded, so that
    // case comes first.
    last_host_error_ = !folded                 ? folded.error()
                       : !drive->disk_inserted ? dos_error::drive_not_ready
                       : !drive->label         ? dos_error::no_more_files
                                               : 0;
    if (last_host_error_ != 0) return std::nullopt;
    return FoundFile{*drive->label, volume_label_attribute, 0};
  }
  dos::Result<Resolved> directory = resolve(directory_name);
  last_host_error_ = directory ? 0 : directory.error();
  if (!directory) return std::nullopt;
  // A device, a file or a missing last name can't be searched, so "C:\NONE\*.*" fails with
  // path_not_found and not with no_more_files.
  if (directory->device != dos::Device::none || directory->kind != Resolved::Kind::directory) {
    last_host_error_ = dos_error::path_not_found;
    return std::nullopt;
  }
  // The least matching name comes first, as the machine sorts a directory by DOS names.
  std::optional<FoundFile> first;
  // Takes an entry only if its parent is the searched directory itself: "C:\QV\SUB\X" is passed
  // over in a search of "C:\QV". An empty pattern matches nothing.
  const auto take = [&](const std::string& name, FoundFile found) {
    if (parent_of(name) != directory->full) return;
    const std::string last = last_name_of(name);
    if (last.front() == '.' || name_pattern.empty() || !dos::wildcard_match(name_pattern, last)) {
      return;  // names beginning with "." are replacements being written
    }
    found.name = last;
    if (!first || found.name < first->name) first = std::move(found);
  };
  for (const auto& [name, stored] : files_) {
    const std::uint8_t read_only = stored.read_only ? dos::attribute::read_only : 0;
    take(name, FoundFile{{},
                         static_cast<std::uint8_t>(dos::attribute::archive | read_only),
                         static_cast<std::uint32_t>(stored.bytes.size())});
  }
  // Files are candidates whatever attributes are asked for; directories join in only when their
  // bit is set.
  if ((attributes & dos::attribute::directory) != 0) {
    for (const std::string& name : directories_) {
      take(name, FoundFile{{}, dos::attribute::directory, 0});
    }
  }
  if (!first) last_host_error_ = dos_error::no_more_files;
  return first;
}

std::int32_t FakeHost::free_space(int drive_number) {
  // 0 is the current drive, 1 is A, 3 is C and 26 is Z. A number out of range, an unknown drive
  // and a drive without a disk all give -1.
  if (drive_number < 0 || drive_number > 26) return -1;
  const char letter =
      drive_number == 0 ? current_drive_ : static_cast<char>('A' + drive_number - 1);
  const auto found = drives_.find(letter);
  if (found == drives_.end() || !found->second.disk_inserted) return -1;
  const std::size_t capacity = capacity_of(letter);
  const std::size_t used = used_bytes(letter);
  // add_file does not check the capacity, so more can be used than the drive holds. The unsigned
  // difference would then wrap to a huge number, hence the 0.
  return static_cast<std::int32_t>(
      std::min<std::size_t>(capacity > used ? capacity - used : 0, largest_free_space));
}

// ---- directories ----

int FakeHost::make_directory(std::string_view path) {
  dos::Result<Resolved> resolved = resolve(path);
  if (!resolved) return resolved.error();
  // Makes one level only: resolve has already failed if a directory above is missing. A name that
  // is taken, by a directory, file or device, is refused, and so is the root.
  if (resolved->device != dos::Device::none || resolved->kind != Resolved::Kind::missing) {
    return dos_error::access_denied;
  }
  directories_.insert(resolved->full);
  return 0;
}

int FakeHost::change_directory(std::string_view path) {
  dos::Result<dos::PathParts> parts = dos::split_dos_path(path);
  if (!parts) return parts.error();
  dos::Result<Resolved> resolved = resolve(path);
  if (!resolved) return resolved.error();
  if (resolved->device != dos::Device::none || resolved->kind != Resolved::Kind::directory) {
    return dos_error::path_not_found;
  }
  char drive = 0;
  // The full name is absolute, so fold returns its names without adding the current directory that
  // is being replaced.
  current_directories_[resolved->drive] = fold(resolved->full, drive).value();
  // Directories are kept for each drive. After "D:\DATA" the current drive is D, and C still has
  // its own directory for names such as "C:X.DAT".
  if (parts->drive != 0) current_drive_ = resolved->drive;
  return 0;
}

std::string FakeHost::current_directory() {
  // A drive on which no directory has been chosen yet is at its root.
  const auto found = current_directories_.find(current_drive_);
  return dos::dos_path_text(current_drive_, found == current_directories_.end()
                                                ? std::vector<std::string>{}
                                                : found->second);
}

// ---- files ----

OpenedFile FakeHost::open_file(std::string_view name, FileAccess access) {
  dos::Result<Resolved> resolved = resolve(name);
  if (!resolved) return {-1, resolved.error()};
  // A device is opened with an empty name, which stored_file_for turns into a null pointer. Reads
  // from it then give nothing, and writes take all bytes and drop them.
  if (resolved->device != dos::Device::none) return {keep_open(OpenFile{{}, access, 0, {}}), 0};
  if (resolved->kind == Resolved::Kind::missing) return {-1, dos_error::file_not_found};
  if (resolved->kind == Resolved::Kind::directory) return {-1, dos_error::access_denied};
  // A read-only file can still be opened for reading alone.
  if (access == FileAccess::read_write && files_.at(resolved->full).read_only) {
    return {-1, dos_error::access_denied};
  }
  return {keep_open(OpenFile{resolved->full, access, 0, {}}), 0};
}

OpenedFile FakeHost::create_file(std::string_view name) {
  dos::Result<Resolved> resolved = resolve(name);
  if (!resolved) return {-1, resolved.error()};
  if (resolved->device != dos::Device::none) {
    return {keep_open(OpenFile{{}, FileAccess::read_write, 0, {}}), 0};
  }
  if (resolved->kind == Resolved::Kind::directory) return {-1, dos_error::access_denied};
  if (resolved->kind == Resolved::Kind::file && files_.at(resolved->full).read_only) {
    return {-1, dos_error::access_denied};
  }
  // An existing file is emptied here. Handles already open on it see that too, since they find the
  // file by its name.
  files_[resolved->full] = StoredFile{};
  return {keep_open(OpenFile{resolved->full, FileAccess::read_write, 0, {}}), 0};
}

std::size_t FakeHost::read_block(int handle, std::span<std::byte> buffer) {
  OpenFile& open = open_file_for(handle);
  StoredFile* stored = stored_file_for(handle);
  if (stored == nullptr) return 0;
  if (stored->read_fault) io_error_stop(io_error::disk_read);
  // The position can lie beyond the end if create_file has emptied the file meanwhile. The test
  // gives 0 then, where the subtraction would wrap.
  const std::size_t available =
      open.position < stored->bytes.size() ? stored->bytes.size() - open.position : 0;
  const std::size_t count = std::min(available, buffer.size());
  if (count > 0) std::memcpy(buffer.data(), stored->bytes.data() + open.position, count);
  open.position += count;
  events.push_back("read " + std::to_string(count));
  return count;
}

std::optional<std::size_t> FakeHost::try_read_block(int handle, std::span<std::byte> buffer) {
  const StoredFile* stored = stored_file_for(handle);
  // The fault is looked for first because read_block would end the program on it. A handle that is
  // not open still does, through stored_file_for.
  if (stored != nullptr && stored->read_fault) return std::nullopt;
  return read_block(handle, buffer);
}

std::size_t FakeHost::write_block(int handle, std::span<const std::byte> bytes) {
  OpenFile& open = open_file_for(handle);
  StoredFile* stored = stored_file_for(handle);
  // Checked before the device case, so a device opened for reading only can't be written to
  // either.
  if (open.access != FileAccess::read_write) io_error_stop(io_error::disk_write);
  if (stored == nullptr) return bytes.size();
  // As on a full disk, only what still fits is written; the caller sees a short count.
  const char drive = open.name[0];
  const std::size_t capacity = capacity_of(drive);
  const std::size_t used = used_bytes(drive);
  // Bytes that overwrite old ones need no new space. With capacity 100, 90 used, a file of 40 and
  // position 30, the file may grow to 50, so 20 bytes fit: 10 over old ones and 10 new.
  const std::size_t end_allowed = stored->bytes.size() + (capacity > used ? capacity - used : 0);
  const std::size_t fits = end_allowed > open.position ? end_allowed - open.position : 0;
  const std::size_t count = std::min(fits, bytes.size());
  // The file only grows here; a write in its middle leaves the rest behind it.
  if (stored->bytes.size() < open.position + count) stored->bytes.resize(open.position + count);
  if (count > 0) std::memcpy(stored->bytes.data() + open.position, bytes.data(), count);
  open.position += count;
  return count;
}

std::optional<std::string> FakeHost::read_line(int handle) {
  OpenFile& open = open_file_for(handle);
  StoredFile* stored = stored_file_for(handle);
  if (stored == nullptr) return std::nullopt;
  if (stored->read_fault) io_error_stop(io_error::disk_read);
  const std::string& bytes = stored->bytes;
  // Ctrl-Z ends the text as the end of the file does. The position stays on it, so later calls
  // return nothing as well. An empty line is an empty string instead.
  if (open.position >= bytes.size() || bytes[open.position] == ctrl_z) return std::nullopt;
  std::string line;
  while (open.position < bytes.size() && bytes[open.position] != ctrl_z) {
    const char character = bytes[open.position++];
    // A carriage return ends the line, and a line feed right after it is skipped; a line feed
    // alone is an ordinary character. "AB\r\nC" gives "AB", then "C", then nothing.
    if (character == '\r') {
      if (open.position < bytes.size() && bytes[open.position] == '\n') ++open.position;
      break;
    }
    // Characters past the limit are read and dropped: a line of 300 gives 255, and the next call
    // starts at the following line.
    if (line.size() < line_limit) line += character;
  }
  return line;
}

void FakeHost::close_file(int handle) {
  if (open_file_for(handle).replaces) {  // closed without a commit: it never takes its place
    discard_replacement(handle);
    return;
  }
  // Only the record goes; write_block has put the bytes into the stored file already.
  open_files_.erase(handle);
}

int FakeHost::delete_file(std::string_view name) {
  dos::Result<Resolved> resolved = resolve(name);
  if (!resolved) return resolved.error();
  if (resolved->device != dos::Device::none) return dos_error::access_denied;
  if (resolved->kind == Resolved::Kind::missing) return dos_error::file_not_found;
  if (resolved->kind == Resolved::Kind::directory) return dos_error::access_denied;
  if (files_.at(resolved->full).read_only) return dos_error::access_denied;
  files_.erase(resolved->full);
  return 0;
}

bool FakeHost::file_present(std::string_view name) {
  dos::Result<Resolved> resolved = resolve(name);
  return resolved && resolved->device == dos::Device::none &&
         resolved->kind == Resolved::Kind::file;
}

bool FakeHost::same_file(std::string_view first, std::string_view second) {
  if (!file_present(first) || !file_present(second)) return false;
  // Both names are known to resolve here, so the values can be used unchecked. With "C:\QV"
  // current, "x.dat" and "C:\QV\X.DAT" are the same file.
  return resolve(first)->full == resolve(second)->full;
}

// The target may be missing or a writable file and stays as it is until commit_replacement.
// Closing or discarding the handle throws the new bytes away.
OpenedFile FakeHost::create_replacement(std::string_view target) {
  dos::Result<Resolved> resolved = resolve(target);
  if (!resolved) return {-1, resolved.error()};
  if (resolved->device != dos::Device::none || resolved->kind == Resolved::Kind::directory) {
    return {-1, dos_error::access_denied};
  }
  if (resolved->kind == Resolved::Kind::file && files_.at(resolved->full).read_only) {
    return {-1, dos_error::access_denied};
  }
  // A last name beginning with "." stands for a host name that no DOS name reaches.
  const std::string hidden =
      dos::join_dos_path(parent_of(resolved->full),
                         "." + last_name_of(resolved->full) + "." + std::to_string(next_handle_));
  // For "C:\QV\X.DAT" and next handle 7 the name is "C:\QV\.X.DAT.7". keep_open then hands out
  // that same 7, so two replacements of one target never share a name.
  files_[hidden] = StoredFile{};
  return {keep_open(OpenFile{hidden, FileAccess::read_write, 0, resolved->full}), 0};
}

int FakeHost::commit_replacement(int handle) {
  OpenFile& open = open_file_for(handle);
  // An ordinary handle is refused and stays open; a replacement's handle is closed from here on,
  // whether the commit succeeds or not.
  if (!open.replaces) return dos_error::invalid_handle;
  // Both names are copied because erasing the handle destroys the record that open refers to.
  const std::string hidden = open.name;
  const std::string target = *open.replaces;
  open_files_.erase(handle);
  const auto found = files_.find(target);
  if (directories_.contains(target) || (found != files_.end() && found->second.read_only)) {
    files_.erase(hidden);
    return dos_error::access_denied;  // made read-only or a directory since: left alone
  }
  // Moved out before the hidden name is erased. The target then takes over the new file's whole
  // record, or is created if it did not exist.
  StoredFile written = std::move(files_.at(hidden));
  files_.erase(hidden);
  files_[target] = std::move(written);
  return 0;
}

void FakeHost::discard_replacement(int handle) {
  OpenFile& open = open_file_for(handle);
  if (!open.replaces) return;  // an ordinary file is no replacement to throw away
  // The file goes first, since its name is read from the record that the next line erases.
  files_.erase(open.name);
  open_files_.erase(handle);
}

// ---- heap, CMOS, command line, swapping spawn, ends ----

std::optional<HeapBlock> FakeHost::take_heap(std::size_t bytes) {
  // A request that fills the heap exactly is granted. The count itself is raised by
  // FakeHeapStorage, so a refusal leaves it alone.
  if (heap_in_use_ + bytes > heap_capacity_) return std::nullopt;
  // Can fail even when the count leaves room, if no address is found for the block.
  const std::optional<std::uint32_t> address = heap_placement_.place(bytes);
  if (!address) return std::nullopt;
  return HeapBlock(
      std::make_unique<FakeHeapStorage>(bytes, heap_in_use_, heap_placement_, *address));
}

std::uint8_t FakeHost::read_cmos(std::uint8_t register_index) {
  // Each memory size, in kilobytes, is split over two registers, low byte first: 640 is 0x280, so
  // 0x15 gives 0x80 and 0x16 gives 2.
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
  // Parameters count from 1; index 0 and those past the last give an empty string.
  if (index < 1 || index > parameter_count()) return {};
  return parameters[static_cast<std::size_t>(index - 1)];
}

void FakeHost::swap_spawn_init(std::string_view swap_directory, int swap_kinds,
                               int minimum_resident, int stack_setting) {
  events.push_back("swap init " + std::string(swap_directory) + " " + std::to_string(swap_kinds) +
                   " " + std::to_string(minimum_resident) + " " + std::to_string(stack_setting));
  swap_spawn_ready_ = true;
}

void FakeHost::swap_interrupt_vectors() {
  events.push_back("swap vectors");
}

int FakeHost::swap_spawn(std::string_view program, std::string_view tail, int) {
  events.push_back("swap spawn " + std::string(program) + " " + std::string(tail));
  // Fails until swap_spawn_init has been called. The unnamed last argument has no effect and is
  // not in the event.
  return swap_spawn_ready_ ? 0 : -1;
}

void FakeHost::stop_with_io_error(int error_code) {
  standard_error += "Runtime error " + std::to_string(error_code) + "\n";
  events.push_back("runtime error " + std::to_string(error_code));
  // The error code becomes the exit status. Nothing after the call runs in the program, as on a
  // real stop.
  throw ProgramEnded{error_code};
}

void FakeHost::stop_with_exit_code(int exit_code) {
  events.push_back("end " + std::to_string(exit_code));
  throw ProgramEnded{exit_code};
}

// ---- inside ----

dos::Result<std::vector<std::string>> FakeHost::fold(std::string_view name, char& drive) const {
  // Turns a name into the list of names below the root. With "C:\QV" current, "sub\x.dat" gives
  // QV, SUB, X.DAT. Only the drive has to exist: neither the disk nor the directories are checked.
  dos::Result<dos::PathParts> parts = dos::split_dos_path(name);
  if (!parts) return dos::Failure{parts.error()};
  // Set before the drive is checked. A name without a letter is on the current drive.
  drive = parts->drive != 0 ? parts->drive : current_drive_;
  if (!drives_.contains(drive)) return dos::Failure{dos_error::invalid_drive};
  std::vector<std::string> start;
  if (const auto current = current_directories_.find(drive);
      !parts->absolute && current != current_directories_.end()) {
    start = current->second;
  }
  std::vector<std::string> names = dos::fold_path(std::move(start), parts->names);
  for (std::string& folded : names) folded = dos::upper_case(folded);
  return names;
}

// A missing last name is no failure but Kind::missing, so that callers can create it. Callers have
// to test the device before the kind, because a device leaves the kind at directory.
dos::Result<FakeHost::Resolved> FakeHost::resolve(std::string_view name) const {
  Resolved resolved;
  dos::Result<std::vector<std::string>> names = fold(name, resolved.drive);
  if (!names) return dos::Failure{names.error()};
  if (!drives_.at(resolved.drive).disk_inserted) return dos::Failure{dos_error::drive_not_ready};
  resolved.full = dos::dos_path_text(resolved.drive, {});
  resolved.kind = Resolved::Kind::directory;
  // Written with index + 1 because the root has no names, and size() - 1 would wrap. A wildcard in
  // these names is a path error, in the last name a missing file.
  for (std::size_t index = 0; index + 1 < names->size(); ++index) {
    resolved.full = dos::join_dos_path(resolved.full, (*names)[index]);
    if (dos::has_wildcards((*names)[index]) || !directories_.contains(resolved.full)) {
      return dos::Failure{dos_error::path_not_found};
    }
  }
  if (names->empty()) return resolved;
  const std::string& last = names->back();
  resolved.full = dos::join_dos_path(resolved.full, last);
  resolved.device = dos::device_named(last);
  if (resolved.device != dos::Device::none) return resolved;
  if (dos::has_wildcards(last)) return dos::Failure{dos_error::file_not_found};
  resolved.kind = files_.contains(resolved.full)         ? Resolved::Kind::file
                  : directories_.contains(resolved.full) ? Resolved::Kind::directory
                                                         : Resolved::Kind::missing;
  return resolved;
}

// For names given by the test. A bad one stops the test, and missing directories or an ejected
// disk don't matter.
std::string FakeHost::setup_name(std::string_view name) const {
  char drive = 0;
  dos::Result<std::vector<std::string>> names = fold(name, drive);
  if (!names) stop_test("no such name on the fake's disks: " + std::string(name));
  return dos::dos_path_text(drive, *names);
}

void FakeHost::add_directories_to(const std::string& full) {
  // The search starts behind the root's backslash. "C:\QV\DATA\X" inserts "C:\QV" and "C:\QV\DATA"
  // here and the full name below; names already present are unaffected.
  for (std::size_t separator = full.find('\\', root_length); separator != std::string::npos;
       separator = full.find('\\', separator + 1)) {
    directories_.insert(full.substr(0, separator));
  }
  if (full.size() > root_length) directories_.insert(full);
}

std::size_t FakeHost::used_bytes(char drive) const {
  // Counts the bytes of files alone, directories being free. A replacement being written counts
  // beside its target, so both need room until the commit.
  std::size_t used = 0;
  for (const auto& [name, stored] : files_) {
    if (name[0] == drive) used += stored.bytes.size();
  }
  return used;
}

std::size_t FakeHost::capacity_of(char drive) const {
  return drives_.at(drive).capacity_bytes.value_or(default_capacity_bytes);
}

int FakeHost::keep_open(OpenFile open) {
  // Numbers go up and are not used again, so a closed handle can't come to mean another file.
  const int handle = next_handle_++;
  open_files_.emplace(handle, std::move(open));
  return handle;
}

FakeHost::OpenFile& FakeHost::open_file_for(int handle) {
  const auto found = open_files_.find(handle);
  if (found == open_files_.end()) io_error_stop(io_error::file_not_open);
  return found->second;
}

FakeHost::StoredFile* FakeHost::stored_file_for(int handle) {
  const OpenFile& open = open_file_for(handle);
  if (open.name.empty()) return nullptr;
  // The file has to stay in files_ for as long as a handle on it is used, since at() throws for a
  // missing name.
  return &files_.at(open.name);
}

}  // namespace install

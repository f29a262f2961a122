#include "install/host/testing/test_host.h"

#include <utility>

namespace install {

namespace {

constexpr int no_more_keys_status = 125;
constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr std::uint16_t colour_segment = 0xB800;
constexpr std::uint16_t monochrome_segment = 0xB000;

// A block of the machine's heap, counted as in use until it is dropped.
class CountedStorage final : public HeapBlock::Storage {
 public:
  CountedStorage(HeapBlock block, std::shared_ptr<std::size_t> in_use)
      : block_(std::move(block)), in_use_(std::move(in_use)) {
    *in_use_ += block_.size();
  }
  ~CountedStorage() override { *in_use_ -= block_.size(); }
  std::span<std::byte> bytes() override { return block_.bytes(); }
  std::uint32_t linear_address() const override { return block_.linear_address(); }

 private:
  HeapBlock block_;
  std::shared_ptr<std::size_t> in_use_;
};

}  // namespace

TestHost::TestHost() : machine_("") {
  add_drive('C');
}

TestHost::~TestHost() = default;

// ---- what the test looks at ----

std::optional<std::string> TestHost::file(std::string_view name) {
  const OpenedFile opened = inner().open_file(name, FileAccess::read);
  if (!opened.ok()) return std::nullopt;
  std::string bytes;
  std::vector<std::byte> buffer(4096);
  while (const std::size_t read = inner().read_block(opened.handle, buffer)) {
    bytes.append(reinterpret_cast<const char*>(buffer.data()), read);
  }
  inner().close_file(opened.handle);
  return bytes;
}

std::vector<std::string> TestHost::events_starting(std::string_view prefix) const {
  std::vector<std::string> matching;
  for (const std::string& event : events) {
    if (event.starts_with(prefix)) matching.push_back(event);
  }
  return matching;
}

std::vector<std::uint8_t> TestHost::cells() const {
  const std::span<std::uint8_t> memory =
      inner().screen_memory(inner().video_mode() == 7 ? monochrome_segment : colour_segment);
  return {memory.begin(), memory.end()};
}

std::string TestHost::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= screen_columns; ++column) {
    text += static_cast<char>(character_at(column, row));
  }
  return text;
}

std::uint8_t TestHost::character_at(int column, int row) const {
  return cells().at(static_cast<std::size_t>(((row - 1) * screen_columns + column - 1) * 2));
}

std::uint8_t TestHost::attribute_at(int column, int row) const {
  return cells().at(static_cast<std::size_t>(((row - 1) * screen_columns + column - 1) * 2 + 1));
}

// ---- what the test gives or watches ----

std::uint8_t TestHost::read_key() {
  std::vector<std::string> rows;
  for (int row = 1; row <= screen_rows; ++row) rows.push_back(row_text(row));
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

bool TestHost::key_waiting() {
  return second_code_next_ && !keys_.empty();
}

void TestHost::sound(unsigned hz) {
  events.push_back("sound " + std::to_string(hz));
  inner().sound(hz);
}

void TestHost::no_sound() {
  events.push_back("no sound");
  inner().no_sound();
}

void TestHost::delay(unsigned milliseconds) {
  events.push_back("delay " + std::to_string(milliseconds));
  inner().delay(milliseconds);
}

std::string TestHost::get_environment(std::string_view name) {
  const auto found = environment.find(name);
  return found == environment.end() ? std::string() : found->second;
}

void TestHost::run_program(std::string_view program, std::string_view tail) {
  events.push_back("run " + std::string(program) + " " + std::string(tail));
  ProgramOutcome outcome;
  if (!program_outcomes_.empty()) {
    outcome = program_outcomes_.front();
    program_outcomes_.pop_front();
  }
  last_host_error_ = outcome.error;
  program_exit_code_ = outcome.error == 0 ? outcome.exit_word : 0;
}

std::optional<FoundFile> TestHost::find_first(std::string_view pattern, std::uint8_t attributes) {
  std::optional<FoundFile> found = inner().find_first(pattern, attributes);
  last_host_error_ = inner().last_host_error();
  return found;
}

OpenedFile TestHost::open_file(std::string_view name, FileAccess access) {
  const OpenedFile opened = keep(inner().open_file(name, access));
  for (const std::string& failing : failing_reads_) {
    if (opened.ok() && inner().same_file(name, failing)) failing_handles_.insert(opened.handle);
  }
  return opened;
}

OpenedFile TestHost::create_file(std::string_view name) {
  return keep(inner().create_file(name));
}

std::size_t TestHost::read_block(int handle, std::span<std::byte> buffer) {
  if (failing_handles_.contains(checked(handle))) io_error_stop(io_error::disk_read);
  const std::size_t read = inner().read_block(handle, buffer);
  events.push_back("read " + std::to_string(read));
  return read;
}

std::optional<std::size_t> TestHost::try_read_block(int handle, std::span<std::byte> buffer) {
  if (failing_handles_.contains(checked(handle))) return std::nullopt;
  return inner().try_read_block(handle, buffer);
}

std::size_t TestHost::write_block(int handle, std::span<const std::byte> bytes) {
  return inner().write_block(checked(handle), bytes);
}

std::optional<std::string> TestHost::read_line(int handle) {
  if (failing_handles_.contains(checked(handle))) io_error_stop(io_error::disk_read);
  return inner().read_line(handle);
}

void TestHost::close_file(int handle) {
  inner().close_file(checked(handle));
  open_handles_.erase(handle);
  failing_handles_.erase(handle);
}

OpenedFile TestHost::create_replacement(std::string_view target) {
  const OpenedFile created = keep(inner().create_replacement(target));
  if (created.ok()) replacements_.insert(created.handle);
  return created;
}

// A handle that is no replacement stays open, as the machine leaves it.
int TestHost::commit_replacement(int handle) {
  const int result = inner().commit_replacement(checked(handle));
  if (replacements_.erase(handle) > 0) open_handles_.erase(handle);
  return result;
}

void TestHost::discard_replacement(int handle) {
  inner().discard_replacement(checked(handle));
  if (replacements_.erase(handle) > 0) open_handles_.erase(handle);
}

std::optional<HeapBlock> TestHost::take_heap(std::size_t bytes) {
  if (heap_capacity_ && *heap_in_use_ + bytes > *heap_capacity_) return std::nullopt;
  std::optional<HeapBlock> block = inner().take_heap(bytes);
  if (!block) return std::nullopt;
  return HeapBlock(std::make_unique<CountedStorage>(std::move(*block), heap_in_use_));
}

void TestHost::stop_with_io_error(int error_code) {
  standard_error += "Runtime error " + std::to_string(error_code) + "\n";
  events.push_back("runtime error " + std::to_string(error_code));
  throw ProgramEnded{error_code};
}

void TestHost::stop_with_exit_code(int exit_code) {
  events.push_back("end " + std::to_string(exit_code));
  throw ProgramEnded{exit_code};
}

OpenedFile TestHost::keep(OpenedFile opened) {
  if (opened.ok()) open_handles_.insert(opened.handle);
  return opened;
}

int TestHost::checked(int handle) {
  if (!open_handles_.contains(handle)) io_error_stop(io_error::file_not_open);
  return handle;
}

}  // namespace install

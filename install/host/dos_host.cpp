#include "install/host/dos_host.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <variant>

#include "dos/errors.h"
#include "dos/path.h"
#include "dos/program.h"
#include "dos/search.h"
#include "install/host/command_line.h"
#include "install/host/host_start.h"

namespace install {

// The installer names the DOS codes it deals in without seeing the machine; this host, which
// hands the machine's codes on, holds each name to the machine's number.
static_assert(dos_error::file_not_found == dos::error::file_not_found);
static_assert(dos_error::path_not_found == dos::error::path_not_found);
static_assert(dos_error::too_many_open_files == dos::error::too_many_open_files);
static_assert(dos_error::access_denied == dos::error::access_denied);
static_assert(dos_error::invalid_handle == dos::error::invalid_handle);
static_assert(dos_error::invalid_drive == dos::error::invalid_drive);
static_assert(dos_error::no_more_files == dos::error::no_more_files);
static_assert(dos_error::drive_not_ready == dos::error::drive_not_ready);
static_assert(io_error::disk_read == dos::error::disk_read);
static_assert(io_error::disk_write == dos::error::disk_write);
static_assert(io_error::file_not_open == dos::error::file_not_open);

namespace {

// The first handle that DOS gives a program's own files; 0 to 4 are the standard devices.
constexpr int first_file_handle = 5;

// A block of the installer's heap budget behind the host-neutral HeapBlock.
class BudgetStorage final : public HeapBlock::Storage {
 public:
  BudgetStorage(dos::HeapBudget::Block block, HeapPlacement& placement, std::uint32_t address)
      : block_(std::move(block)), placement_(placement), address_(address) {}
  ~BudgetStorage() override { placement_.release(address_); }
  std::span<std::byte> bytes() override { return block_.bytes(); }
  std::uint32_t linear_address() const override { return address_; }

 private:
  dos::HeapBudget::Block block_;
  HeapPlacement& placement_;
  std::uint32_t address_;
};

DosHost::StartResult refused(std::string message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  DosHost::StartResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

HostStart start_host(int argc, char** argv) {
  DosHost::StartResult started = DosHost::start(argc, argv);
  return {std::move(started.host), std::move(started.error)};
}

DosHost::StartResult DosHost::start(int argc, char** argv) {
  dos::Result<dos::Machine> machine = dos::Machine::from_environment();
  if (!machine) return refused(machine.message());
  return start(std::move(machine).value(), dos::command_tail(argc, argv));
}

DosHost::StartResult DosHost::start(dos::Machine machine, std::string command_tail) {
  std::unique_ptr<DosHost> host(new DosHost(std::move(machine), std::move(command_tail)));
  dos::Result<std::unique_ptr<dos::Console>> console = dos::Console::start(host->machine_);
  if (!console) {
    StartResult result;
    result.error = console.message();  // the console has written it already
    return result;
  }
  host->console_ = std::move(console).value();
  StartResult result;
  result.host = std::move(host);
  return result;
}

DosHost::DosHost(dos::Machine machine, std::string command_tail)
    : machine_(std::move(machine)), parameters_(split_parameters(command_tail)) {}

DosHost::~DosHost() {
  discard_open_replacements();
}

// A replacement still open at the end never takes its target's place, nor stays behind.
void DosHost::discard_open_replacements() {
  for (auto& [handle, open] : open_files_) {
    if (open->replacement) dos::discard_replacement(open->file, *open->replacement);
  }
}

// ---- console ----

void DosHost::write(std::string_view text) {
  console_->screen().write(text);
}

void DosHost::set_window(WindowCorners corners) {
  console_->screen().set_window(
      {corners.left - 1, corners.top - 1, corners.right - 1, corners.bottom - 1});
}

WindowCorners DosHost::window() const {
  const dos::Window window = console_->screen().window();
  return {window.left + 1, window.top + 1, window.right + 1, window.bottom + 1};
}

void DosHost::clear_window() {
  console_->screen().clear_window();
}

void DosHost::set_cursor(int column, int row) {
  console_->screen().set_cursor(column - 1, row - 1);
}

int DosHost::cursor_column() const {
  return console_->screen().cursor_column() + 1;
}

int DosHost::cursor_row() const {
  return console_->screen().cursor_row() + 1;
}

void DosHost::set_text_attribute(std::uint8_t attribute) {
  console_->screen().set_attribute(attribute);
}

std::uint8_t DosHost::text_attribute() const {
  return console_->screen().attribute();
}

int DosHost::video_mode() const {
  return machine_.settings().video_mode;
}

std::span<std::uint8_t> DosHost::screen_memory(std::uint16_t segment) {
  if (segment != console_->video_segment()) return {};
  return console_->screen().memory();
}

std::uint8_t DosHost::read_key() {
  return console_->read_key();
}

bool DosHost::key_waiting() {
  return console_->key_waiting();
}

void DosHost::sound(unsigned hz) {
  console_->sound(hz);
}

void DosHost::no_sound() {
  console_->no_sound();
}

void DosHost::delay(unsigned milliseconds) {
  console_->delay(milliseconds);
}

// ---- environment and programs ----

std::string DosHost::get_environment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value == nullptr ? std::string() : std::string(value);
}

void DosHost::run_program(std::string_view program, std::string_view tail) {
  const dos::Result<std::uint16_t> exit_word = console_->run_program(program, tail);
  last_host_error_ = exit_word.error();
  program_exit_code_ = exit_word.value_or(0);
}

std::optional<FoundFile> DosHost::find_first(std::string_view pattern, std::uint8_t attributes) {
  auto found = dos::find_files(machine_, pattern, attributes);
  if (!found) {
    last_host_error_ = found.error();
    return std::nullopt;
  }
  if (found->empty()) {
    last_host_error_ = dos::error::no_more_files;
    return std::nullopt;
  }
  last_host_error_ = 0;
  const dos::DirectoryEntry& first = found->front();
  return FoundFile{first.name, first.attributes, first.size};
}

std::int32_t DosHost::free_space(int drive_number) {
  return dos::free_space(machine_, drive_number).value_or(-1);
}

// ---- directories ----

int DosHost::make_directory(std::string_view path) {
  return dos::make_directory(machine_, path).error();
}

int DosHost::change_directory(std::string_view path) {
  return dos::change_directory(machine_, path).error();
}

std::string DosHost::current_directory() {
  return dos::current_directory(machine_, machine_.current_drive());
}

// ---- files ----

OpenedFile DosHost::open_file(std::string_view name, FileAccess access) {
  const dos::Access mode = access == FileAccess::read ? dos::Access::read : dos::Access::read_write;
  return keep_open(dos::open_file(machine_, name, mode));
}

OpenedFile DosHost::create_file(std::string_view name) {
  return keep_open(dos::create_file(machine_, name));
}

std::size_t DosHost::read_block(int handle, std::span<std::byte> buffer) {
  auto read = open_file_for(handle).file.read(buffer);
  if (!read) io_error_stop(read.error());
  return *read;
}

std::optional<std::size_t> DosHost::try_read_block(int handle, std::span<std::byte> buffer) {
  auto read = open_file_for(handle).file.read(buffer);
  if (!read) return std::nullopt;
  return *read;
}

std::size_t DosHost::write_block(int handle, std::span<const std::byte> bytes) {
  auto written = open_file_for(handle).file.write(bytes);
  if (!written) io_error_stop(written.error());
  return *written;
}

std::optional<std::string> DosHost::read_line(int handle) {
  OpenFile& open = open_file_for(handle);
  if (!open.lines) open.lines.emplace(open.file);
  auto line = open.lines->next_line();
  if (!line) io_error_stop(line.error());
  return std::move(*line);
}

void DosHost::close_file(int handle) {
  OpenFile& open = open_file_for(handle);
  if (open.replacement) {  // closed without a commit: it never takes its target's place
    discard_replacement(handle);
    return;
  }
  const int error = open.file.close().error();
  open_files_.erase(handle);
  if (error != 0) io_error_stop(error);
}

int DosHost::delete_file(std::string_view name) {
  return dos::delete_file(machine_, name).error();
}

bool DosHost::file_present(std::string_view name) {
  auto resolved = dos::resolve_path(machine_, name);
  if (!resolved || resolved->device != dos::Device::none || !resolved->exists) return false;
  return dos::open_file(machine_, name, dos::Access::read).ok();
}

bool DosHost::same_file(std::string_view first, std::string_view second) {
  return dos::same_file(machine_, first, second);
}

OpenedFile DosHost::create_replacement(std::string_view target) {
  dos::Result<dos::Replacement> created = dos::create_replacement(machine_, target);
  if (!created) return {-1, created.error()};
  auto open = std::make_unique<OpenFile>();
  open->file = std::move(created->file);
  open->replacement = std::move(created->names);
  return {keep(std::move(open)), 0};
}

int DosHost::commit_replacement(int handle) {
  OpenFile& open = open_file_for(handle);
  if (!open.replacement) return dos::error::invalid_handle;
  const int error = dos::commit_replacement(open.file, *open.replacement).error();
  open_files_.erase(handle);
  return error;
}

void DosHost::discard_replacement(int handle) {
  OpenFile& open = open_file_for(handle);
  if (!open.replacement) return;  // an ordinary file is no replacement to throw away
  dos::discard_replacement(open.file, *open.replacement);
  open_files_.erase(handle);
}

OpenedFile DosHost::keep_open(dos::Result<dos::File> opened) {
  if (!opened) return {-1, opened.error()};
  auto open = std::make_unique<OpenFile>();
  open->file = std::move(*opened);
  return {keep(std::move(open)), 0};
}

int DosHost::keep(std::unique_ptr<OpenFile> open) {
  int handle = first_file_handle;
  while (open_files_.contains(handle)) ++handle;
  open_files_.emplace(handle, std::move(open));
  return handle;
}

DosHost::OpenFile& DosHost::open_file_for(int handle) {
  const auto found = open_files_.find(handle);
  if (found == open_files_.end()) io_error_stop(dos::error::file_not_open);
  return *found->second;
}

// ---- heap and command line ----

std::optional<HeapBlock> DosHost::take_heap(std::size_t bytes) {
  dos::Result<dos::HeapBudget::Block> block = heap_.take(bytes);
  if (!block) return std::nullopt;
  const std::optional<std::uint32_t> address = heap_placement_.place(bytes);
  if (!address) return std::nullopt;
  return HeapBlock(std::make_unique<BudgetStorage>(std::move(*block), heap_placement_, *address));
}

std::uint8_t DosHost::read_cmos(std::uint8_t register_index) {
  return machine_.read_cmos(register_index);
}

std::string DosHost::parameter(int index) const {
  if (index < 1 || index > parameter_count()) return {};
  return parameters_[static_cast<std::size_t>(index - 1)];
}

// ---- the swapping spawn ----

// The machine has no conventional memory to free: the settings are taken as given, and a
// swapped spawn runs the program as any other, with the terminal handed over.
void DosHost::swap_spawn_init(std::string_view, int, int, int) {
  swap_spawn_ready_ = true;
}

void DosHost::swap_interrupt_vectors() {
  interrupt_vectors_swapped_ = !interrupt_vectors_swapped_;
}

int DosHost::swap_spawn(std::string_view program, std::string_view tail, int) {
  if (!swap_spawn_ready_) return -1;
  const dos::Result<std::uint16_t> exit_word = console_->run_program(program, tail);
  if (!exit_word) return -1;
  return *exit_word & 0xFF;
}

// ---- ends ----

void DosHost::stop_with_io_error(int error_code) {
  discard_open_replacements();
  console_->finish(error_code);
  std::fprintf(stderr, "Runtime error %d\n", error_code);
  std::fflush(stderr);
  std::exit(error_code);
}

void DosHost::stop_with_exit_code(int exit_code) {
  discard_open_replacements();
  console_->finish(exit_code);
  std::fflush(nullptr);
  std::exit(exit_code);
}

}  // namespace install

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/console/console.h"
#include "dos/files.h"
#include "dos/heap.h"
#include "dos/machine.h"
#include "dos/replacement.h"
#include "dos/text_lines.h"
#include "install/host/heap_placement.h"
#include "install/host/host.h"

namespace install {

// The installer's host services on the DOS machine of DOS_MACHINE: its drives and files, its
// console (terminal or key script, and the transcript), its program launch and the installer's
// heap budget.
class DosHost final : public Host {
 public:
  // Refused with a message (also written to the standard error stream) when the machine or its
  // console cannot be started.
  struct StartResult {
    std::unique_ptr<DosHost> host;
    std::string error;
  };
  static StartResult start(int argc, char** argv);
  static StartResult start(dos::Machine machine, std::string command_tail);
  ~DosHost() override;

  void write(std::string_view text) override;
  void set_window(WindowCorners corners) override;
  WindowCorners window() const override;
  void clear_window() override;
  void set_cursor(int column, int row) override;
  int cursor_column() const override;
  int cursor_row() const override;
  void set_text_attribute(std::uint8_t attribute) override;
  std::uint8_t text_attribute() const override;
  int video_mode() const override;
  std::span<std::uint8_t> screen_memory(std::uint16_t segment) override;
  std::uint8_t read_key() override;
  bool key_waiting() override;
  void sound(unsigned hz) override;
  void no_sound() override;
  void delay(unsigned milliseconds) override;
  std::string get_environment(std::string_view name) override;
  void run_program(std::string_view program, std::string_view tail) override;
  int last_host_error() const override { return last_host_error_; }
  std::uint16_t program_exit_code() const override { return program_exit_code_; }
  std::optional<FoundFile> find_first(std::string_view pattern, std::uint8_t attributes) override;
  std::int32_t free_space(int drive_number) override;
  int make_directory(std::string_view path) override;
  int change_directory(std::string_view path) override;
  std::string current_directory() override;
  OpenedFile open_file(std::string_view name, FileAccess access) override;
  OpenedFile create_file(std::string_view name) override;
  std::size_t read_block(int handle, std::span<std::byte> buffer) override;
  std::optional<std::size_t> try_read_block(int handle, std::span<std::byte> buffer) override;
  std::size_t write_block(int handle, std::span<const std::byte> bytes) override;
  std::optional<std::string> read_line(int handle) override;
  void close_file(int handle) override;
  int delete_file(std::string_view name) override;
  bool file_present(std::string_view name) override;
  bool same_file(std::string_view first, std::string_view second) override;
  OpenedFile create_replacement(std::string_view target) override;
  int commit_replacement(int handle) override;
  void discard_replacement(int handle) override;
  std::optional<HeapBlock> take_heap(std::size_t bytes) override;
  std::uint8_t read_cmos(std::uint8_t register_index) override;
  int parameter_count() const override { return static_cast<int>(parameters_.size()); }
  std::string parameter(int index) const override;
  void swap_spawn_init(std::string_view swap_directory, int swap_kinds, int minimum_resident,
                       int stack_setting) override;
  void swap_interrupt_vectors() override;
  int swap_spawn(std::string_view program, std::string_view tail, int environment) override;

 protected:
  void stop_with_io_error(int error_code) override;
  void stop_with_exit_code(int exit_code) override;

 private:
  // An open file with the line reader that a text file gets at its first line read, and the
  // names of a replacement.
  struct OpenFile {
    dos::File file;
    std::optional<dos::TextLineReader> lines;
    std::optional<dos::ReplacementNames> replacement;
  };

  DosHost(dos::Machine machine, std::string command_tail);
  OpenedFile keep_open(dos::Result<dos::File> opened);
  int keep(std::unique_ptr<OpenFile> open);
  OpenFile& open_file_for(int handle);
  void discard_open_replacements();

  dos::Machine machine_;
  std::unique_ptr<dos::Console> console_;  // refers to machine_
  dos::HeapBudget heap_;
  HeapPlacement heap_placement_;
  std::vector<std::string> parameters_;
  std::map<int, std::unique_ptr<OpenFile>> open_files_;
  int last_host_error_ = 0;
  std::uint16_t program_exit_code_ = 0;
  bool swap_spawn_ready_ = false;
  bool interrupt_vectors_swapped_ = false;
};

}  // namespace install

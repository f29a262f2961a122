#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dos/path.h"
#include "dos/result.h"
#include "install/host/heap_placement.h"
#include "install/host/host.h"

namespace dos {
class Screen;
}  // namespace dos

namespace install {

// Thrown by the fake host where a real host ends the process (end_program, io_error_stop,
// a key read with no keys left), so that a test sees how the program would have ended.
struct ProgramEnded {
  int exit_code = 0;
};

enum class ReadOnly { no, yes };

// A host in memory for unit tests: a screen, keys given in advance, a small disk of files and
// directories, and a record of everything with an outside effect (tones, delays, programs,
// swaps, keys read, the end). Names are resolved by the DOS machine's own path rules (case,
// drive, current directory, "." and "..", trailing dots, devices), and the contract tests in
// install/host hold the rest of its answers to the machine's.
//
// It runs no programs: run_program and swap_spawn only record the call and give a queued
// outcome, so "/cC:" changes no drive and "/cdel X" deletes nothing. Whatever runs a program
// is tested end to end on a real machine. No two drives share a disk and there are no host
// links, so same_file is the same full name.
class FakeHost final : public Host {
 public:
  FakeHost();
  ~FakeHost() override;

  // ---- set-up ----
  // Each byte is one key code, read in order. Keys come as the program waits for them, so
  // only the second code of an extended key is ever already waiting.
  void press(std::string_view key_codes);
  void press_extended(std::uint8_t scan_code);  // 0, then the scan code
  // The keys of a key script as DOS_KEYS takes it ("r{Ins}{Enter}"); host commands in it
  // stop the test program, since the fake has one disk a drive.
  void press_script(std::string_view key_script);
  // A drive with its root directory. A drive without a disk answers "drive not ready".
  void add_drive(char letter, std::optional<std::string> label = std::nullopt);
  void eject_disk(char letter);
  void set_capacity(char letter, std::size_t bytes);
  // A directory or a file, with the directories above it. A name the fake cannot resolve
  // stops the test program.
  void add_directory(std::string_view name);
  void add_file(std::string_view name, std::string_view bytes, ReadOnly read_only = ReadOnly::no);
  void fail_reads(std::string_view name);  // reading that file is a read fault
  void set_heap_capacity(std::size_t bytes) { heap_capacity_ = bytes; }
  // The outcome of the next run_program calls, in order; then 0 and exit code 0.
  void queue_program_outcome(int error, std::uint16_t exit_word);

  std::map<std::string, std::string, std::less<>> environment;
  std::vector<std::string> parameters;
  int mode = 3;
  unsigned base_memory_kb = 640;       // CMOS 15h and 16h
  unsigned extended_memory_kb = 1024;  // CMOS 17h and 18h

  // ---- what the test looks at ----
  std::optional<std::string> file(std::string_view name) const;
  bool directory_exists(std::string_view name) const;
  std::size_t heap_in_use() const { return heap_in_use_; }
  std::size_t open_file_count() const { return open_files_.size(); }
  std::size_t keys_left() const { return keys_.size(); }
  // "sound 50", "no sound", "delay 1", "key 13", "read 32768" (a block read, bytes given),
  // "run PROGRAM TAIL", "swap init . 255 20 0", "swap vectors", "swap spawn PROGRAM TAIL",
  // "runtime error 101", "end 1".
  std::vector<std::string> events;
  // The 25 rows of the screen as each key read found it, as the transcript keeps them.
  std::vector<std::vector<std::string>> key_wait_screens;
  std::vector<std::string> events_starting(std::string_view prefix) const;
  std::vector<std::uint8_t> cells() const;               // the 4000 bytes of the screen memory
  std::string row_text(int row) const;                   // the 80 characters of ROW (from 1)
  std::uint8_t character_at(int column, int row) const;  // from 1
  std::uint8_t attribute_at(int column, int row) const;
  std::string standard_error;  // what io_error_stop wrote

  // ---- Host ----
  void write(std::string_view text) override;
  void set_window(WindowCorners corners) override;
  WindowCorners window() const override;
  void clear_window() override;
  void set_cursor(int column, int row) override;
  int cursor_column() const override;
  int cursor_row() const override;
  void set_text_attribute(std::uint8_t attribute) override;
  std::uint8_t text_attribute() const override;
  int video_mode() const override { return mode; }
  std::span<std::uint8_t> screen_memory(std::uint16_t segment) override;
  std::uint8_t read_key() override;
  bool key_waiting() override;
  void sound(unsigned hz) override;
  void no_sound() override;
  void delay(unsigned milliseconds) override;
  std::string get_environment(std::string_view name) override;
  // Runs nothing: records "run PROGRAM TAIL" and takes the next queued outcome.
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
  int parameter_count() const override { return static_cast<int>(parameters.size()); }
  std::string parameter(int index) const override;
  void swap_spawn_init(std::string_view swap_directory, int swap_kinds, int minimum_resident,
                       int stack_setting) override;
  void swap_interrupt_vectors() override;
  // Runs nothing: records "swap spawn PROGRAM TAIL"; -1 before swap_spawn_init, as the
  // machine gives it, else 0.
  int swap_spawn(std::string_view program, std::string_view tail, int environment) override;

 protected:
  void stop_with_io_error(int error_code) override;
  void stop_with_exit_code(int exit_code) override;

 private:
  struct Drive {
    bool disk_inserted = true;
    std::optional<std::string> label;
    std::optional<std::size_t> capacity_bytes;
  };
  struct StoredFile {
    std::string bytes;
    bool read_only = false;
    bool read_fault = false;
  };
  struct OpenFile {
    std::string name;  // full DOS name; empty for the NUL and CON devices
    FileAccess access = FileAccess::read;
    std::size_t position = 0;
    std::optional<std::string> replaces;  // the full name of a replacement's target
  };
  struct ProgramOutcome {
    int error = 0;
    std::uint16_t exit_word = 0;
  };
  // A name resolved on the fake's disk.
  struct Resolved {
    char drive = 'C';
    std::string full;  // "C:\QV\X.DAT", "C:\" for the root
    dos::Device device = dos::Device::none;
    enum class Kind { missing, file, directory } kind = Kind::missing;
  };

  // The drive and names from the root that NAME stands for, by the machine's rules, without
  // looking at the disk: error 15 for a drive the fake lacks, 3 for a malformed name.
  dos::Result<std::vector<std::string>> fold(std::string_view name, char& drive) const;
  // As the machine resolves a name: errors 15, 152 for a drive without a disk, 3 for a
  // missing directory on the way, 2 for wildcards in the last name.
  dos::Result<Resolved> resolve(std::string_view name) const;
  // The full name for the set-up and look-up calls; a name that does not fold stops.
  std::string setup_name(std::string_view name) const;
  void add_directories_to(const std::string& full);
  std::size_t used_bytes(char drive) const;
  std::size_t capacity_of(char drive) const;
  int keep_open(OpenFile open);
  OpenFile& open_file_for(int handle);
  StoredFile* stored_file_for(int handle);  // nullptr for a device

  std::unique_ptr<dos::Screen> screen_;  // the BIOS text output of the machine, in memory
  std::deque<std::uint8_t> keys_;
  bool second_code_next_ = false;  // the last code read was the 0 of an extended key
  std::map<char, Drive> drives_;
  std::set<std::string> directories_;        // full DOS names; roots are not kept
  std::map<std::string, StoredFile> files_;  // full DOS names
  std::map<int, OpenFile> open_files_;
  int next_handle_ = 5;
  std::deque<ProgramOutcome> program_outcomes_;
  int last_host_error_ = 0;
  std::uint16_t program_exit_code_ = 0;
  bool swap_spawn_ready_ = false;
  char current_drive_ = 'C';
  std::map<char, std::vector<std::string>> current_directories_;  // names; missing: the root
  std::size_t heap_capacity_ = 73728;
  std::size_t heap_in_use_ = 0;
  HeapPlacement heap_placement_;
};

}  // namespace install

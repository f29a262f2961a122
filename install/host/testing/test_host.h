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

#include "dos/testing/test_machine.h"
#include "install/host/dos_host.h"
#include "install/host/testing/forwarding_host.h"

namespace install {

// Thrown by the test host where the machine's host ends the process (end_program,
// io_error_stop, a key read with no keys left), so that a test sees how the program would
// have ended.
struct ProgramEnded {
  int exit_code = 0;
};

enum class ReadOnly { no, yes };

// The installer's own host on a DOS machine in a temporary directory, for unit tests: every
// answer about files, names, drives, the screen and the heap is the machine's. On top of it
// the test gives keys, the environment and the outcome of programs, chooses calls that fail
// (a read fault, a smaller heap), and reads back a record of everything with an outside
// effect. Programs are not run: run_program only records its call and gives the queued
// outcome, so that a unit test needs no interpreter on its disk.
//
// The machine starts at the first call of the host; set-up that changes machine.ini (drives,
// capacity, screen mode, memory, parameters) belongs before it, and starts the machine anew
// when it comes after.
class TestHost final : public ForwardingHost {
 public:
  TestHost();
  ~TestHost() override;

  // ---- set-up ----
  // Each byte is one key code, read in order. Keys come as the program waits for them, so
  // only the second code of an extended key is ever already waiting.
  void press(std::string_view key_codes);
  void press_extended(std::uint8_t scan_code);  // 0, then the scan code
  // The keys of a key script as DOS_KEYS takes it ("r{Ins}{Enter}"); host commands in it
  // stop the test program.
  void press_script(std::string_view key_script);
  // A drive with its own disk (a floppy drive for A and B); C is there from the start.
  void add_drive(char letter, std::optional<std::string> label = std::nullopt);
  void eject_disk(char letter);
  void set_capacity(char letter, std::size_t bytes);
  // A directory or a file under its full DOS name, with the directories above it.
  void add_directory(std::string_view name);
  void add_file(std::string_view name, std::string_view bytes, ReadOnly read_only = ReadOnly::no);
  void fail_reads(std::string_view name);  // reading that file is a read fault
  // Blocks beyond BYTES in use are refused, within the machine's own budget.
  void set_heap_capacity(std::size_t bytes) { heap_capacity_ = bytes; }
  // The outcome of the next run_program calls, in order; then 0 and exit code 0.
  void queue_program_outcome(int error, std::uint16_t exit_word);

  std::map<std::string, std::string, std::less<>> environment;
  std::vector<std::string> parameters;
  int mode = 3;
  unsigned base_memory_kb = 640;       // CMOS 15h and 16h
  unsigned extended_memory_kb = 1024;  // CMOS 17h and 18h

  // ---- what the test looks at ----
  // The bytes of the file NAME as the machine reads them; none when it cannot be opened.
  std::optional<std::string> file(std::string_view name);
  std::size_t heap_in_use() const { return *heap_in_use_; }
  std::size_t open_file_count() const { return open_handles_.size(); }
  std::size_t keys_left() const { return keys_.size(); }
  // "sound 50", "no sound", "delay 1", "key 13", "read 32768" (a block read, bytes read),
  // "run PROGRAM TAIL", "runtime error 101", "end 1".
  std::vector<std::string> events;
  // The 25 rows of the screen as each key read found it, as the transcript keeps them.
  std::vector<std::vector<std::string>> key_wait_screens;
  std::vector<std::string> events_starting(std::string_view prefix) const;
  std::vector<std::uint8_t> cells() const;               // the 4000 bytes of the screen memory
  std::string row_text(int row) const;                   // the 80 characters of ROW (from 1)
  std::uint8_t character_at(int column, int row) const;  // from 1
  std::uint8_t attribute_at(int column, int row) const;
  std::string standard_error;  // what io_error_stop wrote
  const dos::test_support::TemporaryMachine& machine() const { return machine_; }

  // ---- Host: what the test gives or watches; the rest is the machine's ----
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
  OpenedFile open_file(std::string_view name, FileAccess access) override;
  OpenedFile create_file(std::string_view name) override;
  std::size_t read_block(int handle, std::span<std::byte> buffer) override;
  std::optional<std::size_t> try_read_block(int handle, std::span<std::byte> buffer) override;
  std::size_t write_block(int handle, std::span<const std::byte> bytes) override;
  std::optional<std::string> read_line(int handle) override;
  void close_file(int handle) override;
  OpenedFile create_replacement(std::string_view target) override;
  int commit_replacement(int handle) override;
  void discard_replacement(int handle) override;
  std::optional<HeapBlock> take_heap(std::size_t bytes) override;

 protected:
  Host& inner() const override;
  void stop_with_io_error(int error_code) override;
  void stop_with_exit_code(int exit_code) override;

 private:
  struct Drive {
    std::optional<std::string> label;
    std::optional<std::size_t> capacity_bytes;
  };
  struct ProgramOutcome {
    int error = 0;
    std::uint16_t exit_word = 0;
  };

  void change_machine();  // machine.ini anew, and the machine started anew at its next call
  OpenedFile keep(OpenedFile opened);
  // An open handle, or the program ends as the machine ends it for a file that is not open.
  int checked(int handle);

  dos::test_support::ScopedVariable keys_variable_{"DOS_KEYS", ""};  // headless, delays virtual
  dos::test_support::ScopedVariable transcript_variable_{"DOS_TRANSCRIPT", std::nullopt};
  dos::test_support::TemporaryMachine machine_;
  mutable std::unique_ptr<DosHost> host_;
  std::map<char, Drive> drives_;
  std::deque<std::uint8_t> keys_;
  bool second_code_next_ = false;  // the last code read was the 0 of an extended key
  std::set<int> open_handles_;
  std::set<int> replacements_;              // the open handles of create_replacement
  std::vector<std::string> failing_reads_;  // the names given to fail_reads
  std::set<int> failing_handles_;
  std::deque<ProgramOutcome> program_outcomes_;
  int last_host_error_ = 0;
  std::uint16_t program_exit_code_ = 0;
  std::optional<std::size_t> heap_capacity_;
  std::shared_ptr<std::size_t> heap_in_use_ = std::make_shared<std::size_t>(0);
};

}  // namespace install

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace install {

// How a file is opened: for reading only, or with DOS access mode 2 (reading and writing), which
// the check that a file is there uses, so that it answers false for a read-only file.
enum class FileAccess { read, read_write };

// The answer of an open or create: a file handle, or the DOS error code that refused it.
struct OpenedFile {
  int handle = -1;
  int error = 0;
  bool ok() const { return error == 0; }
};

// The first directory entry that find_first found.
struct FoundFile {
  std::string name;
  std::uint8_t attributes = 0;
  std::uint32_t size = 0;
};

// The corners of the text window in absolute screen cells, counted from 1.
struct WindowCorners {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
  bool operator==(const WindowCorners&) const = default;
};

// A block of the installer's heap. Its bytes go back to the heap when the block is dropped.
class HeapBlock {
 public:
  // What holds the bytes: each host charges its blocks to its own heap.
  class Storage {
   public:
    virtual ~Storage() = default;
    virtual std::span<std::byte> bytes() = 0;
    virtual std::uint32_t linear_address() const = 0;
  };

  explicit HeapBlock(std::unique_ptr<Storage> storage) : storage_(std::move(storage)) {}
  std::span<std::byte> bytes() { return storage_->bytes(); }
  std::span<const std::byte> bytes() const { return storage_->bytes(); }
  std::size_t size() const { return storage_->bytes().size(); }
  // Where the block lies in the installer's memory (segment * 16 + offset); the hosts never
  // place a block at 4096 or below, where the interrupt vectors and DOS itself lie.
  std::uint32_t linear_address() const { return storage_->linear_address(); }

 private:
  std::unique_ptr<Storage> storage_;
};

// What the installer needs of DOS, the PC BIOS and the swapping-spawn kit, gathered in one
// interface so that its screens, dialogues and file work never see the machine underneath.
// Opening, creating, deleting, making and changing directories report a DOS error code; any
// other failing input or output ends the program through io_error_stop and never returns.
class Host {
 public:
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  virtual ~Host() = default;

  // Windowed text output at the cursor in the text attribute: wraps at the window's right
  // edge and scrolls it at its bottom. The bytes are CP437 characters; CR and LF act.
  virtual void write(std::string_view text) = 0;
  void write_char(std::uint8_t character);
  void end_line();                         // CR LF
  void write_line(std::string_view text);  // the text and a line end

  // The window, absolute and from 1. A new window gets the cursor at its top-left; a window
  // that does not fit the screen is ignored.
  virtual void set_window(WindowCorners corners) = 0;
  virtual WindowCorners window() const = 0;
  virtual void clear_window() = 0;  // blanks it in the text attribute, cursor to its top-left
  // The cursor inside the window, from 1.
  virtual void set_cursor(int column, int row) = 0;
  virtual int cursor_column() const = 0;
  virtual int cursor_row() const = 0;
  virtual void set_text_attribute(std::uint8_t attribute) = 0;
  virtual std::uint8_t text_attribute() const = 0;
  void set_text_colours(int foreground, int background);

  // The BIOS video mode: 7 monochrome (screen memory at segment B000), else colour (B800).
  virtual int video_mode() const = 0;
  // The 4000 bytes of text screen memory at SEGMENT:0, character and attribute per cell, row
  // by row; empty when no display answers at that segment.
  virtual std::span<std::uint8_t> screen_memory(std::uint16_t segment) = 0;

  // One key code, waiting for it; an extended key gives 0, then its scan code.
  virtual std::uint8_t read_key() = 0;
  virtual bool key_waiting() = 0;

  // The speaker sounds a tone until it is switched off.
  virtual void sound(unsigned hz) = 0;
  virtual void no_sound() = 0;
  virtual void delay(unsigned milliseconds) = 0;

  virtual std::string get_environment(std::string_view name) = 0;  // empty when unset
  // Runs PROGRAM with the command tail and waits; sets last_host_error and program_exit_code.
  virtual void run_program(std::string_view program, std::string_view tail) = 0;
  // 0 after a successful run_program or find_first, else the DOS error code it left.
  virtual int last_host_error() const = 0;
  // The last program's exit code (low byte) and how it ended (high byte: 0 normal, 1 signal).
  virtual std::uint16_t program_exit_code() const = 0;
  // The first entry matching PATTERN and ATTRIBUTES (8 alone: the volume label); none when
  // there is none, with the reason in last_host_error.
  virtual std::optional<FoundFile> find_first(std::string_view pattern,
                                              std::uint8_t attributes) = 0;
  // Free bytes on drive NUMBER (1 = A, 3 = C); -1 for an invalid drive.
  virtual std::int32_t free_space(int drive_number) = 0;

  virtual int make_directory(std::string_view path) = 0;
  // Changes the directory of the path's drive; a path with a drive letter makes it current.
  virtual int change_directory(std::string_view path) = 0;
  virtual std::string current_directory() = 0;  // of the current drive: "C:\QV"

  virtual OpenedFile open_file(std::string_view name, FileAccess access) = 0;
  virtual OpenedFile create_file(std::string_view name) = 0;  // empties an existing file
  // Bytes read, 0 at the end of the file.
  virtual std::size_t read_block(int handle, std::span<std::byte> buffer) = 0;
  // The same, but none on a read fault, where read_block would stop the program: for a reader
  // that can give up cleanly and leave what it was making unfinished.
  virtual std::optional<std::size_t> try_read_block(int handle, std::span<std::byte> buffer) = 0;
  // Bytes written; fewer than given when the disk is full.
  virtual std::size_t write_block(int handle, std::span<const std::byte> bytes) = 0;
  // The next DOS text line, at most 255 characters (the rest of a longer line is skipped);
  // none at the end of the file. A file is read either by lines or by blocks, not both.
  virtual std::optional<std::string> read_line(int handle) = 0;
  // Bytes written to a file opened as bytes: true when every byte was written; false on a
  // full disk.
  [[nodiscard]] bool write_all(int handle, std::string_view text);
  virtual void close_file(int handle) = 0;
  virtual int delete_file(std::string_view name) = 0;

  // Whether NAME is a file that can be opened for reading (a read-only file counts; a
  // directory, a device, a missing file or drive do not). Never asks for write access.
  virtual bool file_present(std::string_view name) = 0;
  // Whether both names lead to one existing file: in other case, relative against full,
  // through another drive onto the same directory or a host link onto the same file.
  virtual bool same_file(std::string_view first, std::string_view second) = 0;

  // A file is replaced whole or not at all: create_replacement makes a new empty file beside
  // TARGET that DOS programs do not see, written with write_block or write_all;
  // commit_replacement closes it and renames it over TARGET in one step (0, or the DOS error
  // code, when the replacement is gone and TARGET is as it was); discard_replacement closes
  // and removes it. A full disk or an end of the program on the way leaves TARGET as it was.
  virtual OpenedFile create_replacement(std::string_view target) = 0;
  virtual int commit_replacement(int handle) = 0;
  virtual void discard_replacement(int handle) = 0;

  // A block of BYTES from the installer's heap; none when the heap cannot give it.
  virtual std::optional<HeapBlock> take_heap(std::size_t bytes) = 0;

  // A byte of the real-time clock's CMOS RAM: 15h and 16h hold the base memory in KB (low,
  // high byte), 17h and 18h the extended memory above 1 MB in KB.
  virtual std::uint8_t read_cmos(std::uint8_t register_index) = 0;

  // The command-line parameters: the words of the command tail, from 1.
  virtual int parameter_count() const = 0;
  virtual std::string parameter(int index) const = 0;  // empty outside 1 to parameter_count

  // The swapping-spawn kit: set up once at the start, then swap_spawn runs a program with the
  // installer swapped out, between two swap_interrupt_vectors. swap_spawn's result is the
  // program's exit status, or -1 when it could not be run; it leaves last_host_error alone.
  virtual void swap_spawn_init(std::string_view swap_directory, int swap_kinds,
                               int minimum_resident, int stack_setting) = 0;
  virtual void swap_interrupt_vectors() = 0;
  virtual int swap_spawn(std::string_view program, std::string_view tail, int environment) = 0;

  // "Runtime error N" on the standard error stream, the program ended with exit code N.
  [[noreturn]] void io_error_stop(int error_code);
  // Ends the program with EXIT_CODE, giving the operator's terminal back.
  [[noreturn]] void end_program(int exit_code);

 protected:
  // How a host ends the program for io_error_stop and end_program; neither may return.
  virtual void stop_with_io_error(int error_code) = 0;
  virtual void stop_with_exit_code(int exit_code) = 0;
};

// The DOS run-time error numbers that io_error_stop reports.
namespace io_error {
inline constexpr int disk_read = 100;
inline constexpr int disk_write = 101;
inline constexpr int file_not_open = 103;
}  // namespace io_error

// DOS error codes that the installer's own code and the hosts give.
namespace dos_error {
inline constexpr int file_not_found = 2;
inline constexpr int path_not_found = 3;
inline constexpr int too_many_open_files = 4;
inline constexpr int access_denied = 5;
inline constexpr int invalid_handle = 6;
inline constexpr int invalid_drive = 15;
inline constexpr int no_more_files = 18;
inline constexpr int drive_not_ready = 152;
}  // namespace dos_error

// The attribute that makes find_first look for a volume label.
inline constexpr std::uint8_t volume_label_attribute = 0x08;

}  // namespace install

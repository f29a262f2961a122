#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// Reads DOS text lines from an open file through a buffer that the caller took from the heap:
// a line ends at CR (an LF right after it belongs to the line end) or at a bare LF, as the
// interpreter that runs the file reads it; Ctrl-Z or the end of the file ends the file, and only
// the first 255 characters of a line are kept. A read fault ends the lines too, without the line it
// cut short, and is remembered, so that the caller can drop what it made of a file it could not
// read whole.
class BootFileReader {
 public:
  BootFileReader(Host& host, int handle, std::span<std::byte> buffer)
      : host_(host), handle_(handle), buffer_(buffer) {}
  BootFileReader(const BootFileReader&) = delete;
  BootFileReader& operator=(const BootFileReader&) = delete;

  std::optional<Text> next_line();
  bool failed() const { return failed_; }

 private:
  int next_byte();  // -1 at the end of the file or on a read fault

  Host& host_;
  int handle_;
  std::span<std::byte> buffer_;
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

// Gathers the lines of a new boot file in a buffer that the caller took from the heap and
// writes them to the open file whenever the buffer is full. A full disk or a failed write is
// remembered, and nothing more is written after it, so that the caller can drop the file.
class BootFileWriter {
 public:
  BootFileWriter(Host& host, int handle, std::span<std::byte> buffer)
      : host_(host), handle_(handle), buffer_(buffer) {}
  BootFileWriter(const BootFileWriter&) = delete;
  BootFileWriter& operator=(const BootFileWriter&) = delete;

  void write_line(const Text& line);  // the line and CR LF
  // Ctrl-Z after the last line, and everything still in the buffer written out.
  void write_end_and_flush();
  bool failed() const { return failed_; }

 private:
  void append(std::string_view bytes);
  void flush();

  Host& host_;
  int handle_;
  std::span<std::byte> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace install

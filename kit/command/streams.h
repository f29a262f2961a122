#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dos/console/console.h"
#include "dos/files.h"

namespace shell {

// Where the text of internal commands and of the interpreter's messages goes.
class Output {
 public:
  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  virtual ~Output() = default;
  virtual void write(std::string_view text) = 0;
  virtual void clear_screen() = 0;
};

// The interpreter's own standard output, for /C: the terminal or whatever the parent gave it.
class HostOutput : public Output {
 public:
  void write(std::string_view text) override;
  void clear_screen() override;
};

// The machine's screen, for the prompt.
class ScreenOutput : public Output {
 public:
  explicit ScreenOutput(dos::Screen& screen) : screen_(screen) {}
  void write(std::string_view text) override { screen_.write(text); }
  void clear_screen() override;

 private:
  dos::Screen& screen_;
};

// A DOS file or device named by a redirection.
class FileOutput : public Output {
 public:
  explicit FileOutput(dos::File file) : file_(std::move(file)) {}
  void write(std::string_view text) override;
  void clear_screen() override;
  // The DOS error of the first write that failed, 0 while none has.
  int fault() const { return fault_; }

 private:
  dos::File file_;
  int fault_ = 0;
};

// Where PAUSE and DEL's question read their keys.
class KeySource {
 public:
  KeySource() = default;
  KeySource(const KeySource&) = delete;
  KeySource& operator=(const KeySource&) = delete;
  virtual ~KeySource() = default;
  // The next key's code; none when a redirected file has no more.
  virtual std::optional<std::uint8_t> read_key() = 0;
};

// The console's keyboard (a terminal or a key script), for the prompt.
class ConsoleKeys : public KeySource {
 public:
  explicit ConsoleKeys(dos::Console& console) : console_(console) {}
  std::optional<std::uint8_t> read_key() override { return console_.read_key(); }

 private:
  dos::Console& console_;
};

// The interpreter's own standard input, for /C: one key at a time from a terminal, else its
// bytes. With nothing left to read the interpreter ends with status 125, as every program of
// the machine does when it waits for a key that will never come.
class HostKeys : public KeySource {
 public:
  std::optional<std::uint8_t> read_key() override;
};

// A DOS file or device named by "<". A read that fails ends its keys.
class FileKeys : public KeySource {
 public:
  explicit FileKeys(dos::File file) : file_(std::move(file)) {}
  std::optional<std::uint8_t> read_key() override;
  // The DOS error of the read that failed, 0 while none has.
  int fault() const { return fault_; }

 private:
  dos::File file_;
  int fault_ = 0;
};

}  // namespace shell

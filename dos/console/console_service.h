#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dos {

// What a console asks of whatever keeps its keyboard, speaker and transcript: a session of its
// own in a standalone program, or the running PC that the program is part of.
class ConsoleService {
 public:
  ConsoleService() = default;
  ConsoleService(const ConsoleService&) = delete;
  ConsoleService& operator=(const ConsoleService&) = delete;
  virtual ~ConsoleService() = default;

  // The next BIOS code; none when there are no more keys (or the service has finished).
  virtual std::optional<std::uint8_t> read_key() = 0;
  virtual bool key_waiting() = 0;
  virtual void sound(unsigned hz) = 0;
  virtual void no_sound() = 0;
  virtual void delay(unsigned milliseconds) = 0;
  virtual void refresh() = 0;
  // Around a program that the console runs; EXIT_WORD as run_program gave it, none when the
  // program could not start.
  virtual void begin_program(std::string_view program, std::string_view tail) = 0;
  virtual void end_program(std::optional<std::uint16_t> exit_word) = 0;
  // The program is done with the console. Only the first call counts.
  virtual void finish(int exit_code) = 0;
};

}  // namespace dos

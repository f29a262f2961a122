#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "dos/console/console_device.h"
#include "dos/console/screen.h"
#include "dos/console/tone_runs.h"
#include "dos/console/transcript.h"

namespace dos {

// What the console does between a program and its device: the BIOS key codes (an extended
// key's second byte), host commands, tone runs, and the transcript of it all. It knows neither
// the terminal nor the machine, so that a whole headless run can be checked in memory.
class ConsoleSession {
 public:
  using HostCommandHandler = std::function<void(HostCommand)>;

  ConsoleSession(Screen& screen, std::unique_ptr<ConsoleDevice> device, std::ostream* transcript,
                 HostCommandHandler on_host_command);
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  // The next BIOS code; none when there are no more keys (or the session has finished).
  std::optional<std::uint8_t> read_key();
  bool key_waiting();

  void sound(unsigned hz);
  void no_sound();
  void delay(unsigned milliseconds);
  void refresh();

  // Around a program that the console runs.
  void begin_program(std::string_view program, std::string_view tail);
  void end_program();

  // The exit screen and "@ exit CODE", then the device closed. Only the first call counts.
  void finish(int exit_code);
  bool finished() const { return finished_; }

 private:
  void end_tone_run();
  void perform(HostCommand command);

  Screen& screen_;
  std::unique_ptr<ConsoleDevice> device_;
  Transcript transcript_;
  HostCommandHandler on_host_command_;
  ToneRuns tone_runs_;
  std::optional<BiosKey> key_ahead_;          // arrived while the program asked key_waiting
  std::optional<std::uint8_t> pending_scan_;  // the second byte of an extended key
  bool finished_ = false;
};

}  // namespace dos

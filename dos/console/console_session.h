#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "dos/console/console_device.h"
#include "dos/console/console_service.h"
#include "dos/console/screen.h"
#include "dos/console/tone_runs.h"
#include "dos/console/transcript.h"

namespace dos {

// What the console does between a program and its device: the BIOS key codes (an extended
// key's second byte), host commands, tone runs, and the transcript of it all. It knows neither
// the terminal nor the machine, so that a whole headless run can be checked in memory. A
// standalone program has one of its own; a running PC has one for the whole session.
class ConsoleSession final : public ConsoleService {
 public:
  // Acts on the machine; what it returns, when not empty, is shown as the terminal's title.
  using HostCommandHandler = std::function<std::string(HostCommand)>;

  ConsoleSession(Screen& screen, std::unique_ptr<ConsoleDevice> device, std::ostream* transcript,
                 HostCommandHandler on_host_command);
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  std::optional<std::uint8_t> read_key() override;
  bool key_waiting() override;

  void sound(unsigned hz) override;
  void no_sound() override;
  // A screen is recorded at every delay that is not inside a tone run, so that what stays on
  // screen during it is seen.
  void delay(unsigned milliseconds) override;
  void refresh() override;

  // Around a program that the console runs: the operator's own terminal while it runs.
  void begin_program(std::string_view program, std::string_view tail) override;
  void end_program(std::optional<std::uint16_t> exit_word) override;

  // A running PC's programs keep the session's screen: their start is recorded ("@ run"),
  // their end with a screen and "@ exit STATUS".
  void program_started(std::string_view program, std::string_view tail);
  void program_ended(std::optional<std::uint16_t> exit_word);
  // Keys typed ahead that a program did not take, read again before any other.
  void give_back(const std::vector<BiosKey>& keys);
  // The device's input for an event loop to wait on; none without one (a key script).
  std::optional<int> input_descriptor() const { return device_->input_descriptor(); }

  // The exit screen and "@ exit CODE", then the device closed. Only the first call counts.
  void finish(int exit_code) override { finish(exit_code, ScreenMoment::exit); }
  void finish(int exit_code, ScreenMoment moment);
  bool finished() const { return finished_; }

  // In a running PC the power key ends every key read; standalone it does nothing.
  void end_at_power_key() { power_key_ends_ = true; }
  bool power_pressed() const { return power_pressed_; }

 private:
  void end_tone_run();
  void perform(HostCommand command);

  Screen& screen_;
  std::unique_ptr<ConsoleDevice> device_;
  Transcript transcript_;
  HostCommandHandler on_host_command_;
  ToneRuns tone_runs_;
  std::deque<BiosKey> given_back_;
  std::optional<BiosKey> key_ahead_;          // arrived while the program asked key_waiting
  std::optional<std::uint8_t> pending_scan_;  // the second byte of an extended key
  bool finished_ = false;
  bool power_key_ends_ = false;
  bool power_pressed_ = false;
};

}  // namespace dos

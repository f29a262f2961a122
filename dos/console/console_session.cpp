#include "dos/console/console_session.h"

#include <utility>

namespace dos {

ConsoleSession::ConsoleSession(Screen& screen, std::unique_ptr<ConsoleDevice> device,
                               std::ostream* transcript, HostCommandHandler on_host_command)
    : screen_(screen),
      device_(std::move(device)),
      transcript_(transcript),
      on_host_command_(std::move(on_host_command)) {}

std::optional<std::uint8_t> ConsoleSession::read_key() {
  if (pending_scan_) return std::exchange(pending_scan_, std::nullopt);
  if (finished_) return std::nullopt;
  end_tone_run();
  refresh();
  transcript_.screen(screen_, ScreenMoment::key_wait);
  std::optional<BiosKey> key = std::exchange(key_ahead_, std::nullopt);
  while (!key) {
    const std::optional<OperatorInput> input = device_->wait_input();
    if (!input) return std::nullopt;
    if (const auto* command = std::get_if<HostCommand>(&*input)) {
      perform(*command);
      refresh();
    } else {
      key = std::get<BiosKey>(*input);
    }
  }
  transcript_.key(*key);
  if (key->extended()) pending_scan_ = key->scan;
  return key->code;
}

bool ConsoleSession::key_waiting() {
  if (pending_scan_ || key_ahead_) return true;
  if (finished_) return false;
  refresh();
  while (const std::optional<OperatorInput> input = device_->poll_input()) {
    if (const auto* command = std::get_if<HostCommand>(&*input)) {
      perform(*command);
      continue;
    }
    key_ahead_ = std::get<BiosKey>(*input);
    return true;
  }
  return false;
}

void ConsoleSession::sound(unsigned hz) {
  if (finished_) return;
  if (tone_runs_.sound(hz)) device_->bell();
}

void ConsoleSession::no_sound() {
  if (const std::optional<ToneRun> run = tone_runs_.no_sound()) transcript_.tone_run(*run);
}

void ConsoleSession::delay(unsigned milliseconds) {
  if (finished_) return;
  refresh();
  if (!tone_runs_.delay(milliseconds)) transcript_.delay(milliseconds);
  device_->pause(milliseconds);
}

void ConsoleSession::refresh() {
  if (finished_) return;
  if (screen_.take_bell()) device_->bell();
  device_->show(screen_);
}

void ConsoleSession::begin_program(std::string_view program, std::string_view tail) {
  end_tone_run();
  refresh();
  transcript_.program(program, tail);
  if (!finished_) device_->hand_over();
}

void ConsoleSession::end_program() {
  if (finished_) return;
  device_->take_back();
  refresh();
}

void ConsoleSession::finish(int exit_code) {
  if (finished_) return;
  end_tone_run();
  refresh();
  transcript_.screen(screen_, ScreenMoment::exit);
  transcript_.exit(exit_code);
  finished_ = true;
  device_->close();
}

void ConsoleSession::end_tone_run() {
  if (const std::optional<ToneRun> run = tone_runs_.end_run()) transcript_.tone_run(*run);
}

void ConsoleSession::perform(HostCommand command) {
  transcript_.host_command(command);
  if (on_host_command_) on_host_command_(command);
}

}  // namespace dos

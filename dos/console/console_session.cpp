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
  if (finished_ || power_pressed_) return std::nullopt;
  end_tone_run();
  refresh();
  transcript_.screen(screen_, ScreenMoment::key_wait);
  std::optional<BiosKey> key = std::exchange(key_ahead_, std::nullopt);
  if (!key && !given_back_.empty()) {
    key = given_back_.front();
    given_back_.pop_front();
  }
  while (!key) {
    const std::optional<OperatorInput> input = device_->wait_input();
    if (!input) return std::nullopt;
    if (const auto* command = std::get_if<HostCommand>(&*input)) {
      perform(*command);
      if (power_pressed_) return std::nullopt;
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
  if (pending_scan_ || key_ahead_ || !given_back_.empty()) return true;
  if (finished_) return false;
  refresh();
  while (const std::optional<OperatorInput> input = device_->poll_input()) {
    if (const auto* command = std::get_if<HostCommand>(&*input)) {
      perform(*command);
      if (power_pressed_) return false;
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
  if (!tone_runs_.delay(milliseconds)) {
    transcript_.screen(screen_, ScreenMoment::delay);
    transcript_.delay(milliseconds);
  }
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

void ConsoleSession::end_program(std::optional<std::uint16_t>) {
  if (finished_) return;
  device_->take_back();
  refresh();
}

void ConsoleSession::program_started(std::string_view program, std::string_view tail) {
  end_tone_run();
  refresh();
  transcript_.program(program, tail);
}

void ConsoleSession::program_ended(std::optional<std::uint16_t> exit_word) {
  if (finished_) return;
  end_tone_run();
  refresh();
  transcript_.screen(screen_, ScreenMoment::program_end);
  if (exit_word) transcript_.exit(*exit_word & 0xFF);
}

void ConsoleSession::give_back(const std::vector<BiosKey>& keys) {
  given_back_.insert(given_back_.begin(), keys.begin(), keys.end());
}

void ConsoleSession::finish(int exit_code, ScreenMoment moment) {
  if (finished_) return;
  end_tone_run();
  refresh();
  transcript_.screen(screen_, moment);
  transcript_.exit(exit_code);
  finished_ = true;
  device_->close();
}

void ConsoleSession::end_tone_run() {
  if (const std::optional<ToneRun> run = tone_runs_.end_run()) transcript_.tone_run(*run);
}

void ConsoleSession::perform(HostCommand command) {
  transcript_.host_command(command);
  if (command.action == HostAction::power_off && power_key_ends_) power_pressed_ = true;
  if (!on_host_command_) return;
  if (const std::string title = on_host_command_(command); !title.empty()) {
    device_->set_title(title);
  }
}

}  // namespace dos

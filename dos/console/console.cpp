#include "dos/console/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

#include "dos/console/console_device.h"
#include "dos/console/console_session.h"
#include "dos/console/key_script.h"
#include "dos/console/terminal.h"
#include "dos/errors.h"

namespace dos {

namespace {

constexpr int no_more_keys_status = 125;

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

Failure refused(const Failure& failure) {
  std::fprintf(stderr, "%s\n", failure.message.c_str());
  return failure;
}

// DOS_TRANSCRIPT, opened for appending; none when it is unset or empty.
Result<std::unique_ptr<std::ostream>> open_transcript() {
  const std::optional<std::string> path = environment("DOS_TRANSCRIPT");
  if (!path || path->empty()) return std::unique_ptr<std::ostream>();
  auto file = std::make_unique<std::ofstream>(*path, std::ios::app | std::ios::binary);
  if (!*file) {
    return Failure{error::invalid_data,
                   "cannot open the transcript " + *path + ": " + std::strerror(errno)};
  }
  return std::unique_ptr<std::ostream>(std::move(file));
}

// The key script of DOS_KEYS when it is set or when there is no terminal to read; else the
// terminal.
Result<std::unique_ptr<ConsoleDevice>> open_device() {
  const std::optional<std::string> keys = environment("DOS_KEYS");
  if (!keys && isatty(STDOUT_FILENO) == 1) return open_terminal_device();
  Result<KeyScript> script = load_key_script(keys.value_or(""));
  DOS_TRY(script);
  return std::unique_ptr<ConsoleDevice>(
      std::make_unique<KeyScriptDevice>(std::move(script->steps)));
}

}  // namespace

Result<std::unique_ptr<Console>> Console::start(const Machine& machine) {
  Result<std::unique_ptr<std::ostream>> transcript = open_transcript();
  if (!transcript) return refused(transcript.failure());
  Result<std::unique_ptr<ConsoleDevice>> device = open_device();
  if (!device) return refused(device.failure());
  return std::unique_ptr<Console>(new Console(machine, std::move(*device), std::move(*transcript)));
}

Console::Console(const Machine& machine, std::unique_ptr<ConsoleDevice> device,
                 std::unique_ptr<std::ostream> transcript)
    : machine_(machine), transcript_(std::move(transcript)) {
  session_ = std::make_unique<ConsoleSession>(screen_, std::move(device), transcript_.get(),
                                              [&machine](HostCommand command) {
                                                if (command.action == HostAction::swap_disk) {
                                                  machine.swap_disk(command.drive);
                                                } else {
                                                  machine.eject_disk(command.drive);
                                                }
                                              });
}

Console::~Console() {
  finish(0);
}

std::uint16_t Console::video_segment() const {
  return machine_.video_segment();
}

std::uint8_t Console::read_key() {
  if (const std::optional<std::uint8_t> code = session_->read_key()) return *code;
  finish(no_more_keys_status);
  std::fputs("no more keys\n", stderr);
  std::exit(no_more_keys_status);
}

bool Console::key_waiting() {
  return session_->key_waiting();
}

void Console::sound(unsigned hz) {
  session_->sound(hz);
}

void Console::no_sound() {
  session_->no_sound();
}

void Console::delay(unsigned milliseconds) {
  session_->delay(milliseconds);
}

void Console::refresh() {
  session_->refresh();
}

Result<std::uint16_t> Console::run_program(std::string_view program, std::string_view tail,
                                           const StandardStreams& streams) {
  session_->begin_program(program, tail);
  std::fflush(nullptr);
  Result<std::uint16_t> exit_word = dos::run_program(machine_, program, tail, streams);
  session_->end_program();
  return exit_word;
}

void Console::finish(int exit_code) {
  session_->finish(exit_code);
}

}  // namespace dos

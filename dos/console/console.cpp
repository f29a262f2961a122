#include "dos/console/console.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "dos/console/append_stream.h"
#include "dos/console/console_device.h"
#include "dos/console/console_io.h"
#include "dos/console/console_session.h"
#include "dos/console/host_keys.h"
#include "dos/console/key_script.h"
#include "dos/console/terminal.h"
#include "dos/errors.h"
#include "dos/session/session_client.h"
#include "dos/session/session_link.h"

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

}  // namespace

Result<std::unique_ptr<std::ostream>> open_transcript() {
  const std::optional<std::string> path = environment("DOS_TRANSCRIPT");
  if (!path || path->empty()) return std::unique_ptr<std::ostream>();
  // Its descriptor is closed on exec: the programs the console runs write their own.
  Result<std::unique_ptr<AppendStream>> file = AppendStream::open(*path);
  if (!file) {
    return Failure{error::invalid_data,
                   "cannot open the transcript " + *path + ": " + file.failure().message};
  }
  return std::unique_ptr<std::ostream>(std::move(*file));
}

Result<std::unique_ptr<ConsoleDevice>> open_device() {
  const std::optional<std::string> keys = environment("DOS_KEYS");
  if (!keys && isatty(STDOUT_FILENO) == 1) return open_terminal_device();
  Result<KeyScript> script = load_key_script(keys.value_or(""));
  DOS_TRY(script);
  return std::unique_ptr<ConsoleDevice>(
      std::make_unique<KeyScriptDevice>(std::move(script->steps)));
}

bool clear_session_screen() {
  const std::optional<std::string> session = session::session_path();
  if (!session) return false;
  Screen screen;
  Result<std::unique_ptr<session::SessionClient>> client =
      session::SessionClient::connect(*session, screen);
  if (!client) return false;
  screen.set_window(Window{});
  screen.clear_window();
  (*client)->refresh();
  (*client)->finish(0);
  return true;
}

Result<std::unique_ptr<Console>> Console::start(const Machine& machine) {
  std::unique_ptr<Console> console(new Console(machine));
  if (const std::optional<std::string> session = session::session_path()) {
    Result<std::unique_ptr<session::SessionClient>> client =
        session::SessionClient::connect(*session, console->screen_);
    if (!client) return refused(client.failure());
    console->service_ = std::move(*client);
    return console;
  }
  Result<std::unique_ptr<std::ostream>> transcript = open_transcript();
  if (!transcript) return refused(transcript.failure());
  Result<std::unique_ptr<ConsoleDevice>> device = open_device();
  if (!device) return refused(device.failure());
  console->transcript_ = std::move(*transcript);
  console->service_ = std::make_unique<ConsoleSession>(
      console->screen_, std::move(*device), console->transcript_.get(),
      [&machine](HostCommand command) { return act_on_drive(machine, command); });
  return console;
}

Console::~Console() {
  finish(0);
}

std::uint16_t Console::video_segment() const {
  return machine_.video_segment();
}

std::uint8_t Console::read_key() {
  if (const std::optional<std::uint8_t> code = service_->read_key()) return *code;
  finish(no_more_keys_status);
  std::fputs("no more keys\n", stderr);
  std::exit(no_more_keys_status);
}

bool Console::key_waiting() {
  return service_->key_waiting();
}

void Console::sound(unsigned hz) {
  service_->sound(hz);
}

void Console::no_sound() {
  service_->no_sound();
}

void Console::delay(unsigned milliseconds) {
  service_->delay(milliseconds);
}

void Console::refresh() {
  service_->refresh();
}

Result<std::uint16_t> Console::run_program(std::string_view program, std::string_view tail,
                                           const StandardStreams& streams) {
  service_->begin_program(program, tail);
  std::fflush(nullptr);
  Result<std::uint16_t> exit_word = dos::run_program(machine_, program, tail, streams);
  service_->end_program(exit_word ? std::optional<std::uint16_t>(*exit_word) : std::nullopt);
  return exit_word;
}

void Console::finish(int exit_code) {
  if (service_) service_->finish(exit_code);
}

}  // namespace dos

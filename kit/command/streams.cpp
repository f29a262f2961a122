#include "kit/command/streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <span>

#include "dos/cp437.h"
#include "dos/standard_input.h"

namespace shell {
namespace {

constexpr int no_more_keys_status = 125;
constexpr std::string_view clear_sequence = "\x1b[2J\x1b[H";

}  // namespace

void HostOutput::write(std::string_view text) {
  // A file's bytes (TYPE, COPY to CON) never reach a host terminal as its control sequences.
  const std::string shown = isatty(STDOUT_FILENO) == 1 ? dos::terminal_text(text) : std::string(text);
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fflush(stdout);
}

void HostOutput::clear_screen() {
  // In a running PC standard output is the session's pipe, shown as DOS text, and the session
  // clears its own screen; a redirection gives it a file or a device instead, which gets the
  // sequence as everywhere else.
  std::fflush(stdout);
  struct stat output {};
  if (fstat(STDOUT_FILENO, &output) == 0 && S_ISFIFO(output.st_mode) &&
      dos::clear_session_screen())
    return;
  std::fwrite(clear_sequence.data(), 1, clear_sequence.size(), stdout);
  std::fflush(stdout);
}

void ScreenOutput::clear_screen() {
  screen_.set_window(dos::Window{});
  screen_.clear_window();
}

void FileOutput::write(std::string_view text) {
  // Output that does not fit on a full disk is lost, as on DOS; the command goes on. The
  // interpreter judges the fault when the command is done.
  const dos::Result<std::size_t> written =
      file_.write(std::as_bytes(std::span(text.data(), text.size())));
  if (!written && fault_ == 0) fault_ = written.error();
}

void FileOutput::clear_screen() {
  write(clear_sequence);
}

std::optional<std::uint8_t> HostKeys::read_key() {
  std::fflush(stdout);
  const std::optional<std::uint8_t> byte = dos::read_standard_input_byte();
  if (!byte) {
    std::fputs("no more keys\n", stderr);
    std::exit(no_more_keys_status);
  }
  return *byte == '\n' ? std::uint8_t{13} : *byte;
}

std::optional<std::uint8_t> FileKeys::read_key() {
  std::byte byte{};
  if (fault_ != 0) return std::nullopt;
  dos::Result<std::size_t> count = file_.read(std::span(&byte, 1));
  if (!count) fault_ = count.error();
  if (!count || *count == 0) return std::nullopt;
  return static_cast<std::uint8_t>(byte);
}

}  // namespace shell

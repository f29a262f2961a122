#include "install/host/host.h"

#include <cstdlib>
#include <string>

namespace install {

void Host::write_char(std::uint8_t character) {
  const char byte = static_cast<char>(character);
  write(std::string_view(&byte, 1));
}

void Host::end_line() {
  write("\r\n");
}

void Host::write_line(std::string_view text) {
  write(text);
  end_line();
}

void Host::set_text_colours(int foreground, int background) {
  // The background goes into the high four bits: 7 on 1 gives 7 + 16 = 0x17.
  set_text_attribute(static_cast<std::uint8_t>((foreground + 16 * background) & 0xFF));
}

bool Host::write_all(int handle, std::string_view text) {
  const auto bytes = std::as_bytes(std::span<const char>(text.data(), text.size()));
  // A short count is how write_block tells of a full disk.
  return write_block(handle, bytes) == bytes.size();
}

void Host::io_error_stop(int error_code) {
  stop_with_io_error(error_code);
  std::abort();  // a host that comes back from its stop is broken beyond repair
}

void Host::end_program(int exit_code) {
  stop_with_exit_code(exit_code);
  // The virtual stop is not marked noreturn, so abort keeps end_program's own promise.
  std::abort();
}

}  // namespace install

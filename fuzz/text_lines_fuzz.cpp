// Reads DOS text files by lines with the three readers the suite has: the machine's (what
// the installer's host gives), the boot file editor's through a small heap buffer, and the
// test host's. They follow one rule (CR ends a line, an LF after it belongs to it, Ctrl-Z ends
// the file, a line keeps 255 characters); the boot file editor also ends a line at a bare LF,
// as the interpreter does, so it reads a file as the machine reads it with those LFs as CRs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/files.h"
#include "dos/testing/test_machine.h"
#include "dos/text_lines.h"
#include "fuzz_fault.h"
#include "install/bootcfg/boot_text_files.h"
#include "install/host/testing/test_host.h"

namespace {

constexpr std::size_t line_limit = 255;

using fuzzing::fault;

std::vector<std::string> machine_lines(std::string_view bytes) {
  static const dos::test_support::TemporaryMachine fixture;
  static const dos::Machine machine = fixture.machine();
  fixture.write_file("c/TEXT.TXT", bytes);
  dos::Result<dos::File> file = dos::open_file(machine, "C:\\TEXT.TXT", dos::Access::read);
  if (!file) fault("the machine cannot open the file", std::to_string(file.error()));
  dos::TextLineReader reader(*file, line_limit);
  std::vector<std::string> lines;
  for (;;) {
    dos::Result<std::optional<std::string>> line = reader.next_line();
    if (!line) fault("a read fault", std::to_string(line.error()));
    if (!*line) break;
    lines.push_back(std::move(**line));
  }
  return lines;
}

std::vector<std::string> boot_file_lines(std::string_view bytes, std::size_t buffer_bytes) {
  static install::TestHost host;
  host.add_file("C:\\CONFIG.SYS", bytes);
  const install::OpenedFile file =
      host.open_file("C:\\CONFIG.SYS", install::FileAccess::read_write);
  std::vector<std::byte> buffer(buffer_bytes);
  install::BootFileReader reader(host, file.handle, buffer);
  std::vector<std::string> lines;
  while (const std::optional<install::Text> line = reader.next_line()) lines.emplace_back(*line);
  host.close_file(file.handle);
  return lines;
}

std::vector<std::string> test_host_lines(std::string_view bytes) {
  static install::TestHost host;
  host.add_file("C:\\INSTALL.CMD", bytes);
  const install::OpenedFile file = host.open_file("C:\\INSTALL.CMD", install::FileAccess::read);
  std::vector<std::string> lines;
  while (std::optional<std::string> line = host.read_line(file.handle)) {
    lines.push_back(std::move(*line));
  }
  host.close_file(file.handle);
  return lines;
}

// BYTES with every LF that does not follow a CR made a CR.
std::string bare_line_feeds_as_returns(std::string_view bytes) {
  std::string changed(bytes);
  for (std::size_t index = 0; index < changed.size(); ++index) {
    if (changed[index] == '\n' && (index == 0 || bytes[index - 1] != '\r')) changed[index] = '\r';
  }
  return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> lines = machine_lines(bytes);
  for (const std::string& line : lines) {
    if (line.size() > line_limit) fault("a line longer than 255", line);
    if (line.find_first_of(std::string_view("\r\x1A", 2)) != std::string::npos) {
      fault("a CR or Ctrl-Z inside a line", line);
    }
  }
  if (boot_file_lines(bytes, 1 + size % 13) != machine_lines(bare_line_feeds_as_returns(bytes))) {
    fault("the boot file reader differs", bytes);
  }
  if (test_host_lines(bytes) != lines) fault("the test host differs", bytes);
  return 0;
}

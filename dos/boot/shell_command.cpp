#include "dos/boot/shell_command.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "dos/boot/config_file.h"

namespace dos::boot {

namespace {

constexpr unsigned default_environment_bytes = 256;
constexpr unsigned least_environment_bytes = 160;
constexpr unsigned most_environment_bytes = 32768;
constexpr unsigned environment_granule_bytes = 16;

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < text.size()) {
    if (text[start] == ' ') {
      ++start;
      continue;
    }
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

bool is_switch(std::string_view word) {
  return !word.empty() && word.front() == '/';
}

// The file name of a DOS path: what follows its last backslash or drive colon.
std::string_view file_name_of(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

unsigned environment_bytes(std::string_view tail) {
  unsigned bytes = default_environment_bytes;
  for (std::string_view word : words_of(tail)) {
    if (word.size() < 3 || upper_case(word.substr(0, 3)) != "/E:") continue;
    const std::string_view digits = word.substr(3);
    unsigned long asked = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), asked);
    if (error == std::errc::result_out_of_range) {
      bytes = most_environment_bytes;
    } else if (error == std::errc{} && end == digits.data() + digits.size()) {
      const unsigned long held =
          std::clamp<unsigned long>(asked, least_environment_bytes, most_environment_bytes);
      bytes = static_cast<unsigned>((held + environment_granule_bytes - 1) /
                                    environment_granule_bytes * environment_granule_bytes);
    }
  }
  return bytes;
}

std::optional<ShellCommand> shell_command(std::string_view value) {
  value = trimmed(value);
  const std::size_t program_end = std::min(value.find(' '), value.size());
  const std::string_view program = value.substr(0, program_end);
  if (program.empty() || is_switch(program)) return std::nullopt;
  const std::string_view tail = trimmed(value.substr(program_end));
  ShellCommand shell{.program = std::string(program),
                     .tail = std::string(tail),
                     .comspec = std::string(program),
                     .environment_bytes = environment_bytes(tail)};
  for (std::string_view word : words_of(tail)) {
    if (is_switch(word)) continue;
    shell.comspec = std::string(word);
    if (word.back() != '\\' && word.back() != ':') shell.comspec += '\\';
    shell.comspec += file_name_of(program);
    break;
  }
  return shell;
}

ShellCommand default_shell_command() {
  return *shell_command("C:\\COMMAND.COM /P");
}

}  // namespace dos::boot

#include "dos/host_variables.h"

#include <algorithm>
#include <array>
#include <cstdlib>

extern char** environ;

namespace dos {

bool is_host_variable(std::string_view name) {
  static constexpr std::array<std::string_view, 17> names = {
      "TERM",        "TERMINFO",     "COLUMNS",        "LINES",        "LANG",          "TZ",
      "DOS_MACHINE", "DOS_KEYS",     "DOS_TRANSCRIPT", "DOS_BREAK",    "DOS_VERIFY",    "TMPDIR",
      "HOME",        "ASAN_OPTIONS", "UBSAN_OPTIONS",  "LSAN_OPTIONS", session_variable};
  return name.starts_with("LC_") || std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> host_variables() {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view variable = *entry;
    if (is_host_variable(variable.substr(0, variable.find('=')))) variables.emplace_back(variable);
  }
  return variables;
}

bool in_running_pc() {
  const char* path = std::getenv(session_variable);
  return path != nullptr && *path != '\0';
}

}  // namespace dos

#pragma once

// How a fuzz target reports what it found wrong: the check that failed and the texts it was
// about, then an abort, so that libFuzzer keeps the input. Inputs hold NULs, line ends and
// bytes of any value: those are shown as \xNN, so that the message shows the whole text.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzzing {

inline std::string printable(std::string_view text) {
  std::string shown;
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += character;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

// "WHAT: 'TEXT'", followed by " -> 'RESULT'" when there is a result to show.
[[noreturn]] inline void fault(std::string_view what, std::string_view text,
                               std::string_view result = {}) {
  std::string message = std::string(what) + ": '" + printable(text) + "'";
  if (!result.empty()) message += " -> '" + printable(result) + "'";
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
}

// The number of lines of an input, counting a last line without its line end: the highest line
// that an error about the input can name.
inline int line_count(std::string_view text) {
  int lines = 1;
  for (const char character : text) lines += character == '\n' ? 1 : 0;
  return lines;
}

}  // namespace fuzzing

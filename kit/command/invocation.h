#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The environment's size without /E, and the sizes /E:n may give: n is brought into the range
// and rounded up to a multiple of 16.
inline constexpr std::size_t default_environment_bytes = 256;
inline constexpr std::size_t min_environment_bytes = 160;
inline constexpr std::size_t max_environment_bytes = 32768;

// What the interpreter was asked to do by its own command tail.
struct Invocation {
  bool boot = false;  // /P: run C:\AUTOEXEC.BAT first, as at start-up
  std::size_t environment_bytes = default_environment_bytes;  // /E:n
  std::optional<std::string> command;         // /C or /K: the command line after the switch
  bool stay = false;                          // /K: go on to the prompt after the command
  std::vector<std::string> invalid_switches;  // reported, then ignored
};

// Reads the interpreter's tail. Everything after the two characters /C (or /K) is the command
// line, exactly as it stands, so "/cC:" runs "C:". /E:n sets the environment's size (an n that
// is not a number is an invalid switch); a first word without a slash (the interpreter's own
// directory) is ignored.
Invocation parse_invocation(std::string_view tail);

}  // namespace shell

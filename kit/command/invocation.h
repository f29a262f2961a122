#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// What the interpreter was asked to do by its own command tail.
struct Invocation {
  bool boot = false;                          // /P: run C:\AUTOEXEC.BAT first, as at start-up
  std::optional<std::string> command;         // /C or /K: the command line after the switch
  bool stay = false;                          // /K: go on to the prompt after the command
  std::vector<std::string> invalid_switches;  // reported, then ignored
};

// Reads the interpreter's tail. Everything after the two characters /C (or /K) is the command
// line, exactly as it stands, so "/cC:" runs "C:". /E:n is accepted and has no effect; a first
// word without a slash (the interpreter's own directory) is ignored.
Invocation parse_invocation(std::string_view tail);

}  // namespace shell

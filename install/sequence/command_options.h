#pragma once

#include <optional>
#include <span>
#include <vector>

#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// What the command-line options ask for. Only parameters that begin with "/" count.
struct CommandOptions {
  bool upgrade = false;            // some /U
  std::optional<char> debug_mode;  // the letter of the last /D that had one
  std::optional<Text> invalid;     // the first other "/" parameter, as typed
};

// Judges PARAMETERS from the first to the last, each upper-cased and told by its second
// character: /U... asks for an upgrade, /Dx sets the debug letter x, /D alone does nothing, and
// anything else beginning with "/" is invalid. Judging stops at the first invalid one, since it
// ends the program.
CommandOptions judge_options(std::span<const Text> parameters);

// The parameters of the installer's command line, in order.
std::vector<Text> command_parameters(const Host& host);

}  // namespace install

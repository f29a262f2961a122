#pragma once

#include <optional>

#include "dos/console/key_script.h"

namespace dos {

// The key codes that ncurses gives for the host keys on the terminal in use.
struct HostKeyCodes {
  int swap_a = -1;   // Ctrl-F4
  int eject_a = -1;  // Ctrl-F3
  int power = -1;    // Ctrl-F12
};

// What a key read from ncurses (get_wch's STATUS and KEY) means to the machine: a BIOS key, a
// host command, or nothing (a key the PC keyboard has no code for, or a resize).
std::optional<OperatorInput> input_from_terminal(int status, unsigned key, HostKeyCodes host_keys);

}  // namespace dos

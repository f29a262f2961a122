#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dos/console/keys.h"
#include "dos/result.h"

namespace dos {

// An operator's action on the machine rather than a key: changing the floppy disk, or the
// power key of a running PC.
enum class HostAction { swap_disk, eject_disk, power_off };

struct HostCommand {
  HostAction action = HostAction::swap_disk;
  char drive = 'A';  // upper case
  bool operator==(const HostCommand&) const = default;
};

// One step of the operator: a key for the program, or a host command that it never sees.
using OperatorInput = std::variant<BiosKey, HostCommand>;

// "{swap A}", "{eject A}" or "{power off}", as key scripts and the transcript write host
// commands.
std::string host_command_notation(HostCommand command);

// The steps of a key script.
struct KeyScript {
  std::vector<OperatorInput> steps;
};

// Reads a key script: UTF-8 characters stand for their CP437 keys, names in braces for keys
// or host commands (any case), "{{" for a brace. Line ends are not keys, so that a script
// file may be split into lines and end with a line end; Enter is written {Enter}. One that
// cannot be used is error 13 with a message that names the bad part.
Result<KeyScript> parse_key_script(std::string_view text);

// The script that DOS_KEYS gives: its text, or "@FILE" for the text of a host file (whose
// name a failure's message then begins with).
Result<KeyScript> load_key_script(std::string_view dos_keys);

}  // namespace dos

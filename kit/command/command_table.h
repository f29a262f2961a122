#pragma once

#include <span>
#include <string_view>

#include "kit/command/internal_commands.h"

namespace shell {

// Where an internal command looks for /?: among all its words, or for the commands whose
// arguments are free text or another command, only as the whole of them (ECHO /? shows help,
// ECHO /? x writes its text, IF /?==%1 compares).
enum class HelpSwitch { any_word, alone };

// One internal command: the name it is typed by, what carries it out, and what /? shows.
struct InternalCommandEntry {
  std::string_view name;  // upper case
  InternalCommand run = nullptr;
  std::string_view help;  // lines separated by CR LF
  HelpSwitch help_switch = HelpSwitch::any_word;
};

// Every internal command the interpreter knows, the only list of them.
std::span<const InternalCommandEntry> internal_command_table();

// The entry of the internal command NAME (upper case); none for a name that is not one.
const InternalCommandEntry* find_internal_command(std::string_view name);
bool is_internal_command(std::string_view name);

// Whether ARGUMENTS ask the command of ENTRY for its help text.
bool asks_for_help(const InternalCommandEntry& entry, std::string_view arguments);

}  // namespace shell

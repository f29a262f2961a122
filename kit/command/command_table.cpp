#include "kit/command/command_table.h"

#include <array>

#include "kit/command/command_help.h"
#include "kit/command/command_line.h"

namespace shell {
namespace {

constexpr HelpSwitch alone = HelpSwitch::alone;

constexpr std::array<InternalCommandEntry, 36> commands = {{
    {"CD", change_directory_command, help::change_directory},
    {"CHDIR", change_directory_command, help::change_directory},
    {"MD", make_directory_command, help::make_directory},
    {"MKDIR", make_directory_command, help::make_directory},
    {"RD", remove_directory_command, help::remove_directory},
    {"RMDIR", remove_directory_command, help::remove_directory},
    {"DEL", delete_command, help::delete_files},
    {"ERASE", delete_command, help::delete_files},
    {"COPY", copy_command, help::copy},
    {"REN", rename_command, help::rename},
    {"RENAME", rename_command, help::rename},
    {"TYPE", type_command, help::type},
    {"DIR", directory_command, help::directory},
    {"ECHO", echo_command, help::echo, alone},
    {"REM", remark_command, help::remark, alone},
    {"SET", set_command, help::set, alone},
    {"PATH", path_command, help::path, alone},
    {"PROMPT", prompt_command, help::prompt, alone},
    {"CLS", clear_screen_command, help::clear_screen},
    {"VER", version_command, help::version},
    {"VOL", volume_command, help::volume},
    {"PAUSE", pause_command, help::pause},
    {"EXIT", exit_command, help::exit_interpreter},
    {"GOTO", goto_command, help::go_to, alone},
    {"SHIFT", shift_command, help::shift},
    {"IF", if_command, help::if_condition, alone},
    {"CALL", call_command, help::call, alone},
    {"FOR", for_command, help::for_each, alone},
    {"LH", load_high_command, help::load_high, alone},
    {"LOADHIGH", load_high_command, help::load_high, alone},
    {"DATE", date_command, help::date},
    {"TIME", time_command, help::time},
    {"CHCP", code_page_command, help::code_page},
    {"MOVE", move_command, help::move},
    {"BREAK", break_command, help::break_check},
    {"VERIFY", verify_command, help::verify},
}};

}  // namespace

std::span<const InternalCommandEntry> internal_command_table() {
  return commands;
}

const InternalCommandEntry* find_internal_command(std::string_view name) {
  for (const InternalCommandEntry& entry : commands) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

bool is_internal_command(std::string_view name) {
  return find_internal_command(name) != nullptr;
}

bool asks_for_help(const InternalCommandEntry& entry, std::string_view arguments) {
  if (entry.help_switch == HelpSwitch::alone) return trim_blanks(arguments) == "/?";
  for (const std::string& word : split_words(arguments)) {
    if (word == "/?") return true;
  }
  return false;
}

}  // namespace shell

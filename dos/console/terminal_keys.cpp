#include "dos/console/terminal_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <array>

#include "dos/cp437.h"

namespace dos {

namespace {

struct TerminalKey {
  int curses;
  BiosKey bios;
};

constexpr std::array<TerminalKey, 16> extended_keys = {{
    {KEY_ENTER, keys::enter},
    {KEY_BACKSPACE, keys::backspace},
    {KEY_HOME, keys::home},
    {KEY_A1, keys::home},
    {KEY_UP, keys::up},
    {KEY_PPAGE, keys::page_up},
    {KEY_A3, keys::page_up},
    {KEY_LEFT, keys::left},
    {KEY_RIGHT, keys::right},
    {KEY_END, keys::end},
    {KEY_C1, keys::end},
    {KEY_DOWN, keys::down},
    {KEY_NPAGE, keys::page_down},
    {KEY_C3, keys::page_down},
    {KEY_IC, keys::insert},
    {KEY_DC, keys::del},
}};

constexpr unsigned delete_character = 127;
constexpr int function_key_count = 12;
constexpr int ctrl_f3 = KEY_F(27);  // terminfo numbers Ctrl-F1 to Ctrl-F12 as F25 to F36
constexpr int ctrl_f4 = KEY_F(28);
constexpr int ctrl_f12 = KEY_F(36);

std::optional<OperatorInput> character_input(unsigned key) {
  // Terminals send DEL or BS for the Backspace key; the PC keyboard gives 8.
  if (key == delete_character || key == keys::backspace.code) return keys::backspace;
  if (key == 0) return std::nullopt;  // Ctrl-Space would pose as an extended key
  const std::optional<std::uint8_t> code = unicode_to_cp437(static_cast<char32_t>(key));
  if (!code) return std::nullopt;
  return BiosKey{*code};
}

}  // namespace

std::optional<OperatorInput> input_from_terminal(int status, unsigned key, HostKeyCodes host_keys) {
  if (status == OK) return character_input(key);
  if (status != KEY_CODE_YES) return std::nullopt;
  const int code = static_cast<int>(key);
  if (code == ctrl_f4 || code == host_keys.swap_a) return HostCommand{HostAction::swap_disk, 'A'};
  if (code == ctrl_f3 || code == host_keys.eject_a) return HostCommand{HostAction::eject_disk, 'A'};
  if (code == ctrl_f12 || code == host_keys.power) return HostCommand{HostAction::power_off};
  for (int number = 1; number <= function_key_count; ++number) {
    if (code == KEY_F(number)) return keys::function_key(number);
  }
  for (const TerminalKey& terminal_key : extended_keys) {
    if (code == terminal_key.curses) return terminal_key.bios;
  }
  return std::nullopt;
}

}  // namespace dos

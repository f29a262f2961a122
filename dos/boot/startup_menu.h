#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/boot/config_file.h"
#include "dos/console/keys.h"

namespace dos::boot {

// One choice of the startup menu: the block it applies and the text shown for it.
struct MenuItem {
  std::string block;  // as MENUITEM= writes it; it becomes the CONFIG variable
  std::string text;
};

// The startup menu of a [MENU] block.
struct StartupMenu {
  std::vector<MenuItem> items;         // at most 9: one digit answers each
  int default_choice = 1;              // from 1
  std::optional<int> timeout_seconds;  // MENUDEFAULT's, 0 to 90
  std::uint8_t attribute = 0x07;       // MENUCOLOR=text[,background]
};

// The menu of FILE's [MENU] block; none without one or when it offers nothing to choose.
// Items whose block the file does not have are left out, as DOS leaves them out.
std::optional<StartupMenu> startup_menu(const ConfigFile& file);

// The lines of the menu screen, from the top, with CHOICE as the answer shown and, while a
// timeout counts down, the seconds left.
std::vector<std::string> menu_screen_lines(const StartupMenu& menu, int choice,
                                           std::optional<int> seconds_left);
// Where on those lines the text of item N (from 1) stands: its line and its first column.
struct MenuPosition {
  std::size_t line = 0;
  std::size_t column = 0;
};
MenuPosition menu_item_position(int item);
// The attribute of the item chosen: the menu's colours the other way round.
std::uint8_t highlighted(std::uint8_t attribute);

// Where an answer stands after a key: the choice shown, and whether Enter took it.
struct MenuAnswer {
  int choice = 1;
  bool taken = false;
};

// The answer after KEY: a digit of an item shows that item, Up and Down move, Enter takes
// the choice shown; any other key changes nothing.
MenuAnswer answer_menu_key(const StartupMenu& menu, MenuAnswer answer, BiosKey key);

}  // namespace dos::boot

#include "dos/console/terminal_keys.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <vector>

namespace dos {
namespace {

TEST(TerminalKeys, KeysBecomeBiosCodes) {
  struct KeyCase {
    int status;
    unsigned key;
    std::optional<OperatorInput> input;
  };
  const HostKeyCodes host_keys{KEY_MAX + 1, KEY_MAX + 2, KEY_MAX + 3};
  const std::vector<KeyCase> cases = {
      {OK, 'a', BiosKey{'a'}},
      {OK, 27, keys::escape},
      {OK, 13, keys::enter},
      {OK, 9, keys::tab},
      {OK, 127, keys::backspace},
      {OK, 8, keys::backspace},
      {OK, 0xE9, BiosKey{130}},  // é
      {OK, 0x2593, BiosKey{178}},
      {OK, 0x20AC, std::nullopt},  // no such key on a PC keyboard
      {OK, 0, std::nullopt},
      {KEY_CODE_YES, KEY_ENTER, keys::enter},
      {KEY_CODE_YES, KEY_BACKSPACE, keys::backspace},
      {KEY_CODE_YES, static_cast<unsigned>(KEY_F(1)), BiosKey{0, 0x3B}},
      {KEY_CODE_YES, static_cast<unsigned>(KEY_F(10)), BiosKey{0, 0x44}},
      {KEY_CODE_YES, static_cast<unsigned>(KEY_F(11)), BiosKey{0, 0x85}},
      {KEY_CODE_YES, static_cast<unsigned>(KEY_F(12)), BiosKey{0, 0x86}},
      {KEY_CODE_YES, KEY_HOME, BiosKey{0, 0x47}},
      {KEY_CODE_YES, KEY_UP, BiosKey{0, 0x48}},
      {KEY_CODE_YES, KEY_PPAGE, BiosKey{0, 0x49}},
      {KEY_CODE_YES, KEY_LEFT, BiosKey{0, 0x4B}},
      {KEY_CODE_YES, KEY_RIGHT, BiosKey{0, 0x4D}},
      {KEY_CODE_YES, KEY_END, BiosKey{0, 0x4F}},
      {KEY_CODE_YES, KEY_DOWN, BiosKey{0, 0x50}},
      {KEY_CODE_YES, KEY_NPAGE, BiosKey{0, 0x51}},
      {KEY_CODE_YES, KEY_IC, BiosKey{0, 0x52}},
      {KEY_CODE_YES, KEY_DC, BiosKey{0, 0x53}},
      {KEY_CODE_YES, static_cast<unsigned>(KEY_F(28)), HostCommand{HostAction::swap_disk, 'A'}},
      {KEY_CODE_YES, static_cast<unsigned>(KEY_F(27)), HostCommand{HostAction::eject_disk, 'A'}},
      {KEY_CODE_YES, KEY_MAX + 1, HostCommand{HostAction::swap_disk, 'A'}},
      {KEY_CODE_YES, KEY_MAX + 2, HostCommand{HostAction::eject_disk, 'A'}},
      {KEY_CODE_YES, static_cast<unsigned>(KEY_F(36)), HostCommand{HostAction::power_off}},
      {KEY_CODE_YES, KEY_MAX + 3, HostCommand{HostAction::power_off}},
      {KEY_CODE_YES, static_cast<unsigned>(KEY_F(13)), std::nullopt},
      {KEY_CODE_YES, KEY_MOUSE, std::nullopt},
      {ERR, 0, std::nullopt},
  };
  for (const KeyCase& key_case : cases) {
    EXPECT_EQ(input_from_terminal(key_case.status, key_case.key, host_keys), key_case.input)
        << key_case.status << " " << key_case.key;
  }
}

}  // namespace
}  // namespace dos

#include "dos/console/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace dos {
namespace {

TEST(Keys, NamesAreReadWithoutRegardToCase) {
  EXPECT_EQ(key_from_name("Enter"), keys::enter);
  EXPECT_EQ(key_from_name("ESC"), keys::escape);
  EXPECT_EQ(key_from_name("pgdn"), keys::page_down);
  EXPECT_EQ(key_from_name("f10"), (BiosKey{0, 0x44}));
  EXPECT_EQ(key_from_name("Return"), std::nullopt);
}

// Every key that a key script can name gives the BIOS code that DOS programs expect of it, and
// is written back under its name: a wrong scan code, a function key counted off by one or two
// names for one code would each break a case here.
TEST(Keys, NamedKeysGiveTheBiosCodesAndReadBackUnderTheirNames) {
  struct Named {
    const char* name;
    BiosKey key;
  };
  const Named named[] = {
      {"Enter", {13}},       {"Esc", {27}},         {"Tab", {9}},          {"Backspace", {8}},
      {"Space", {32}},       {"F1", {0, 0x3B}},     {"F2", {0, 0x3C}},     {"F3", {0, 0x3D}},
      {"F4", {0, 0x3E}},     {"F5", {0, 0x3F}},     {"F6", {0, 0x40}},     {"F7", {0, 0x41}},
      {"F8", {0, 0x42}},     {"F9", {0, 0x43}},     {"F10", {0, 0x44}},    {"Home", {0, 0x47}},
      {"Up", {0, 0x48}},     {"PgUp", {0, 0x49}},   {"Left", {0, 0x4B}},   {"Right", {0, 0x4D}},
      {"End", {0, 0x4F}},    {"Down", {0, 0x50}},   {"PgDn", {0, 0x51}},   {"Ins", {0, 0x52}},
      {"Del", {0, 0x53}},
  };
  for (const Named& key : named) {
    EXPECT_EQ(key_from_name(key.name), key.key) << key.name;
    EXPECT_EQ(key_notation(key.key), "{" + std::string(key.name) + "}") << key.name;
  }
  // F11 and F12 came later and do not follow F10.
  const std::uint8_t function_scans[] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40,
                                         0x41, 0x42, 0x43, 0x44, 0x85, 0x86};
  for (int number = 1; number <= 12; ++number) {
    EXPECT_EQ(keys::function_key(number), (BiosKey{0, function_scans[number - 1]})) << number;
  }
}

TEST(Keys, NotationAsKeyScriptsWriteIt) {
  struct Notation {
    BiosKey key;
    const char* text;
  };
  for (const Notation& notation :
       {Notation{{'y'}, "y"}, Notation{{'Y'}, "Y"}, Notation{keys::enter, "{Enter}"},
        Notation{keys::escape, "{Esc}"}, Notation{keys::space, "{Space}"},
        Notation{keys::backspace, "{Backspace}"}, Notation{keys::function_key(1), "{F1}"},
        Notation{keys::page_down, "{PgDn}"}, Notation{{'{'}, "{{"}, Notation{{'}'}, "}"},
        Notation{{130}, "\xC3\xA9"}, Notation{{0, 0x3B + 0x54}, "{scan 8Fh}"}}) {
    EXPECT_EQ(key_notation(notation.key), notation.text);
  }
}

}  // namespace
}  // namespace dos

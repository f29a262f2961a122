#include "dos/console/keys.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

TEST(Keys, NamesAreReadWithoutRegardToCase) {
  EXPECT_EQ(key_from_name("Enter"), keys::enter);
  EXPECT_EQ(key_from_name("ESC"), keys::escape);
  EXPECT_EQ(key_from_name("pgdn"), keys::page_down);
  EXPECT_EQ(key_from_name("f10"), (BiosKey{0, 0x44}));
  EXPECT_EQ(key_from_name("Return"), std::nullopt);
}

TEST(Keys, ScanCodesOfTheExtendedKeys) {
  EXPECT_EQ(keys::function_key(1), (BiosKey{0, 0x3B}));
  EXPECT_EQ(keys::function_key(10), (BiosKey{0, 0x44}));
  EXPECT_EQ(keys::function_key(11), (BiosKey{0, 0x85}));
  EXPECT_EQ(keys::function_key(12), (BiosKey{0, 0x86}));
  EXPECT_EQ(keys::home.scan, 0x47);
  EXPECT_EQ(keys::page_up.scan, 0x49);
  EXPECT_EQ(keys::del.scan, 0x53);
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

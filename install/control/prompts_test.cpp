#include "install/control/prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "install/host/testing/test_host.h"

namespace install {
namespace {

constexpr std::uint8_t f1_scan = 0x3B;
constexpr std::uint8_t up_scan = 0x48;  // the code of 'H'
constexpr std::uint8_t left_scan = 0x4B;
// Extended keys whose second codes are letters that the installer's questions accept.
constexpr std::uint8_t f9_scan = 0x43;    // 'C'
constexpr std::uint8_t pgdn_scan = 0x51;  // 'Q'
constexpr std::uint8_t ins_scan = 0x52;   // 'R'
constexpr std::uint8_t del_scan = 0x53;   // 'S'

TEST(Prompts, ReadKeyInIgnoresExtendedKeysAndCodesOutsideTheSet) {
  TestHost host;
  host.press_extended(f1_scan);
  host.press_extended(up_scan);
  host.press("ax");
  host.press("B");
  host.press("A");
  const std::string screen_before = host.row_text(1);
  EXPECT_EQ(read_key_in(host, KeySet{'A', 'B', key::escape}), 'B');
  EXPECT_EQ(host.keys_left(), 1u);
  EXPECT_EQ(host.row_text(1), screen_before);  // nothing echoed
}

// The second code of an extended key is dropped whole, even when it equals a code that the
// set accepts: the Up key is 0 and 48h, which is 'H'.
TEST(Prompts, ReadKeyInDropsTheSecondCodeOfAnExtendedKey) {
  TestHost host;
  host.press_extended(up_scan);
  host.press("H");
  EXPECT_EQ(read_key_in(host, KeySet{'H'}), 'H');
  EXPECT_EQ(host.keys_left(), 0u);
}

TEST(Prompts, ReadKeyInReturnsTheCodeUnchanged) {
  TestHost host;
  host.press("zc");
  EXPECT_EQ(read_key_in(host, KeySet{'C', 'c'}), 'c');
  KeySet drives{key::escape};
  drives.add_range('C', 'Z').add_range('c', 'z');
  host.press("\x1b");
  EXPECT_EQ(read_key_in(host, drives), key::escape);
}

TEST(Prompts, ReadEnterOrEscTakesOnlyEnterAndEsc) {
  TestHost host;
  host.press(" y\r");
  EXPECT_EQ(read_enter_or_esc(host), key::enter);
  host.press_extended(left_scan);
  host.press("\x1b");
  EXPECT_EQ(read_enter_or_esc(host), key::escape);
}

struct ExtendedKeyCase {
  std::uint8_t scan_code;
  std::uint8_t letter;  // the same code as a plain key
};

constexpr ExtendedKeyCase letter_like_keys[] = {
    {ins_scan, 'R'}, {del_scan, 'S'}, {pgdn_scan, 'Q'}, {f9_scan, 'C'}};

TEST(Prompts, ReadKeyInNeverTakesAnExtendedKeyForTheLetterOfItsSecondCode) {
  for (const ExtendedKeyCase& test : letter_like_keys) {
    TestHost host;
    host.press_extended(test.scan_code);
    host.press("\x1b");
    EXPECT_EQ(read_key_in(host, KeySet{test.letter, key::escape}), key::escape) << test.letter;
  }
}

TEST(Prompts, ReadUpperKeyInNeverTakesAnExtendedKeyForTheLetterOfItsSecondCode) {
  for (const ExtendedKeyCase& test : letter_like_keys) {
    TestHost host;
    host.press_extended(test.scan_code);
    host.press("x");
    host.press(std::string(1, static_cast<char>(test.letter + 'a' - 'A')));
    EXPECT_EQ(read_upper_key_in(host, KeySet{test.letter}), test.letter) << test.letter;
    EXPECT_EQ(host.keys_left(), 0u);
    EXPECT_EQ(host.events_starting("key").size(), 4u);  // 0, the scan code, x, the letter
  }
}

TEST(Prompts, ReadUpperKeyInConvertsOnlyAToZAndEchoesNothing) {
  TestHost host;
  host.press("\x81y");  // 81h is a CP437 letter, not converted
  const std::string screen_before = host.row_text(1);
  EXPECT_EQ(read_upper_key_in(host, KeySet{'Y', 'N', 0x81}), 0x81);
  EXPECT_EQ(read_upper_key_in(host, KeySet{'Y', 'N'}), 'Y');
  EXPECT_EQ(host.row_text(1), screen_before);
}

TEST(Prompts, ReadEnterOrEscNeverTakesAnExtendedKeyForEnterOrEsc) {
  TestHost host;
  host.press_extended(key::enter);  // no real key has these second codes; the rule is the same
  host.press_extended(key::escape);
  host.press("\r");
  EXPECT_EQ(read_enter_or_esc(host), key::enter);
  EXPECT_EQ(host.keys_left(), 0u);
}

TEST(Prompts, PressEnterPauseNeverTakesAnExtendedKeyForEnter) {
  TestHost host;
  host.press_extended(key::enter);
  host.press_extended(ins_scan);
  EXPECT_THROW(press_enter_pause(host), ProgramEnded);  // still waiting when the keys ran out
  EXPECT_EQ(host.events_starting("key").size(), 4u);
}

TEST(Prompts, PressEnterPauseWritesItsLineAndWaitsForEnterOnly) {
  TestHost host;
  host.write("   Some text");
  host.press("\x1bqQ");
  host.press_extended(f1_scan);
  host.press("\r");
  press_enter_pause(host);
  EXPECT_EQ(host.keys_left(), 0u);
  EXPECT_EQ(host.row_text(2).substr(0, 29), "   Press Enter to continue...");
  EXPECT_EQ(host.cursor_row(), 2);
  EXPECT_EQ(host.cursor_column(), 30);
}

TEST(Prompts, PressEnterPauseAtALineStartLeavesAnEmptyLine) {
  TestHost host;
  host.press("\r");
  press_enter_pause(host);
  EXPECT_EQ(host.row_text(1).substr(0, 5), "     ");
  EXPECT_EQ(host.row_text(2).substr(0, 8), "   Press");
}

TEST(Prompts, AttentionToneSweepsFrom50To500HzOneMillisecondEach) {
  TestHost host;
  attention_tone(host);
  ASSERT_EQ(host.events.size(), 451u * 2 + 1);
  EXPECT_EQ(host.events[0], "sound 50");
  EXPECT_EQ(host.events[1], "delay 1");
  EXPECT_EQ(host.events[2], "sound 51");
  EXPECT_EQ(host.events[900], "sound 500");
  EXPECT_EQ(host.events[901], "delay 1");
  EXPECT_EQ(host.events.back(), "no sound");
}

}  // namespace
}  // namespace install

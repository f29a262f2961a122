#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>

#include "install/host/host.h"

namespace install {

// Key codes that the installer's prompts look for.
namespace key {
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t escape = 27;
}  // namespace key

// The 8-bit key codes that a prompt accepts.
class KeySet {
 public:
  KeySet() = default;
  KeySet(std::initializer_list<std::uint8_t> codes);
  KeySet& add_range(std::uint8_t first, std::uint8_t last);
  bool contains(std::uint8_t code) const { return codes_.test(code); }

 private:
  std::bitset<256> codes_;
};

// CODE in upper case: a to z only, every other code as it is.
std::uint8_t upper_key(std::uint8_t code);

// Reads keys until one in ACCEPTED comes and returns its code unchanged. Extended keys (0 and
// a scan code) are dropped whole; nothing is echoed.
std::uint8_t read_key_in(Host& host, const KeySet& accepted);
std::uint8_t read_enter_or_esc(Host& host);
// Reads keys, each converted to upper case (a to z), until one is in ACCEPTED, and returns
// that upper-case code. After each key read, a second code that is already waiting is read
// and dropped, so the second code of an extended key never counts: Ins (0, 52h) is not R.
// Nothing is echoed.
std::uint8_t read_upper_key_in(Host& host, const KeySet& accepted);

// Ends the line, asks for Enter and waits for it; every other key is ignored.
void press_enter_pause(Host& host);

// A rising sweep from 50 to 500 Hz, 1 ms a step, before warnings and some questions.
void attention_tone(Host& host);

}  // namespace install

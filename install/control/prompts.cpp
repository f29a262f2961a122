#include "install/control/prompts.h"

namespace install {

namespace {

constexpr std::uint8_t extended_key = 0;
constexpr unsigned tone_first_hz = 50;
constexpr unsigned tone_last_hz = 500;
constexpr unsigned tone_step_ms = 1;

}  // namespace

std::uint8_t upper_key(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

KeySet::KeySet(std::initializer_list<std::uint8_t> codes) {
  for (std::uint8_t code : codes) codes_.set(code);
}

KeySet& KeySet::add_range(std::uint8_t first, std::uint8_t last) {
  for (unsigned code = first; code <= last; ++code) codes_.set(code);
  return *this;
}

std::uint8_t read_key_in(Host& host, const KeySet& accepted) {
  for (;;) {
    const std::uint8_t code = host.read_key();
    if (code == extended_key) {
      host.read_key();
      continue;
    }
    if (accepted.contains(code)) return code;
  }
}

std::uint8_t read_enter_or_esc(Host& host) {
  return read_key_in(host, KeySet{key::enter, key::escape});
}

std::uint8_t read_upper_key_in(Host& host, const KeySet& accepted) {
  for (;;) {
    const std::uint8_t code = upper_key(host.read_key());
    if (host.key_waiting()) host.read_key();
    if (accepted.contains(code)) return code;
  }
}

void press_enter_pause(Host& host) {
  host.end_line();
  host.write("   Press Enter to continue...");
  read_upper_key_in(host, KeySet{key::enter});
}

void attention_tone(Host& host) {
  for (unsigned hz = tone_first_hz; hz <= tone_last_hz; ++hz) {
    host.sound(hz);
    host.delay(tone_step_ms);
  }
  host.no_sound();
}

}  // namespace install

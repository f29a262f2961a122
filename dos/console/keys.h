#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// A key as the BIOS keyboard gives it: a character code, or 0 and a scan code for an
// extended key (function and cursor keys).
struct BiosKey {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;  // only for an extended key
  bool extended() const { return code == 0; }
  bool operator==(const BiosKey&) const = default;
};

// The keys that have names, as DOS programs see them.
namespace keys {
inline constexpr BiosKey backspace{8};
inline constexpr BiosKey tab{9};
inline constexpr BiosKey enter{13};
inline constexpr BiosKey escape{27};
inline constexpr BiosKey space{32};
inline constexpr std::uint8_t f1_scan = 0x3B;  // F1 to F10 follow one another
inline constexpr BiosKey f1{0, f1_scan};
inline constexpr BiosKey f10{0, 0x44};
inline constexpr BiosKey f11{0, 0x85};
inline constexpr BiosKey f12{0, 0x86};
inline constexpr BiosKey home{0, 0x47};
inline constexpr BiosKey up{0, 0x48};
inline constexpr BiosKey page_up{0, 0x49};
inline constexpr BiosKey left{0, 0x4B};
inline constexpr BiosKey right{0, 0x4D};
inline constexpr BiosKey end{0, 0x4F};
inline constexpr BiosKey down{0, 0x50};
inline constexpr BiosKey page_down{0, 0x51};
inline constexpr BiosKey insert{0, 0x52};
inline constexpr BiosKey del{0, 0x53};
BiosKey function_key(int number);  // 1 to 12
}  // namespace keys

// The key a name in braces stands for ("Enter", "f1", "PgDn"), without regard to case.
std::optional<BiosKey> key_from_name(std::string_view name);

// How a key is written in a key script and in the transcript: named keys in braces
// ("{Enter}", "{F1}", "{Space}"), "{{" for a brace, other characters as themselves (UTF-8).
std::string key_notation(BiosKey key);

}  // namespace dos

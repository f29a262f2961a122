#include "dos/console/keys.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "dos/cp437.h"

namespace dos {

namespace {

struct NamedKey {
  std::string_view name;
  BiosKey key;
};

constexpr std::array<NamedKey, 27> named_keys = {{
    {"Enter", keys::enter},    {"Esc", keys::escape},
    {"Tab", keys::tab},        {"Backspace", keys::backspace},
    {"Space", keys::space},    {"F1", {0, 0x3B}},
    {"F2", {0, 0x3C}},         {"F3", {0, 0x3D}},
    {"F4", {0, 0x3E}},         {"F5", {0, 0x3F}},
    {"F6", {0, 0x40}},         {"F7", {0, 0x41}},
    {"F8", {0, 0x42}},         {"F9", {0, 0x43}},
    {"F10", keys::f10},        {"F11", keys::f11},
    {"F12", keys::f12},        {"Up", keys::up},
    {"Down", keys::down},      {"Left", keys::left},
    {"Right", keys::right},    {"Home", keys::home},
    {"End", keys::end},        {"PgUp", keys::page_up},
    {"PgDn", keys::page_down}, {"Ins", keys::insert},
    {"Del", keys::del},
}};

bool same_ignoring_case(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t index = 0; index < left.size(); ++index) {
    if (std::tolower(static_cast<unsigned char>(left[index])) !=
        std::tolower(static_cast<unsigned char>(right[index])))
      return false;
  }
  return true;
}

}  // namespace

BiosKey keys::function_key(int number) {
  if (number == 11) return f11;
  if (number == 12) return f12;
  return {0, static_cast<std::uint8_t>(f1_scan + number - 1)};
}

std::optional<BiosKey> key_from_name(std::string_view name) {
  for (const NamedKey& named : named_keys) {
    if (same_ignoring_case(name, named.name)) return named.key;
  }
  return std::nullopt;
}

std::string key_notation(BiosKey key) {
  if (key == BiosKey{'{'}) return "{{";
  for (const NamedKey& named : named_keys) {
    if (named.key == key) {
      // Appended, not "{" + name: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
      std::string notation = "{";
      notation += named.name;
      notation += '}';
      return notation;
    }
  }
  if (key.extended()) {
    // A scan code without a name of its own: the terminal and key scripts make none of these.
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "{scan %02Xh}", static_cast<unsigned>(key.scan));
    return text.data();
  }
  std::string text;
  append_utf8(text, cp437_to_unicode(key.code));
  return text;
}

}  // namespace dos

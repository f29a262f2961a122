#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/line_limits.h"

namespace shell {

// A key as the BIOS gives it: a character code, or 0 and the scan code of an extended key.
struct EditKey {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
};

namespace scan {
inline constexpr std::uint8_t f1 = 0x3B;
inline constexpr std::uint8_t f3 = 0x3D;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
}  // namespace scan

// The line input of the DOS prompt. Typed characters go to the end of the line; the previous
// line is the template: F1 (or Right) copies its next character, F3 the rest of it, Del skips
// one, Ins lets typed characters go in without using up the template. Backspace (or Left)
// takes back a character, Esc throws the line away and starts anew on the next screen line,
// Enter ends it.
class LineEditor {
 public:
  static constexpr std::size_t max_length = formats::typed_line_characters;

  // START_COLUMN is where the line begins on the screen, so that Esc can start anew below it.
  LineEditor(std::string template_line, int start_column);

  // Feeds one key; returns what is to be echoed on the screen for it.
  std::string press(EditKey key);

  bool finished() const { return finished_; }
  const std::string& line() const { return line_; }

 private:
  std::string append(std::string_view characters);
  std::string template_;
  std::string line_;
  std::size_t template_position_ = 0;
  int start_column_ = 0;
  bool inserting_ = false;
  bool finished_ = false;
};

}  // namespace shell

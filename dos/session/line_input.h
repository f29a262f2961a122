#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/console/keys.h"
#include "formats/line_limits.h"

namespace dos::session {

// The line that a host program reading its standard input is typed, as DOS's buffered input
// edits it: characters echoed, Backspace taking the last one back, Enter ending the line.
class LineInput {
 public:
  static constexpr std::size_t longest_line = formats::typed_line_characters;

  struct Step {
    std::string echo;                 // what the screen shows for the key
    std::optional<std::string> line;  // the finished line with its CR LF, at Enter
  };
  Step press(std::uint8_t code);
  // The keys of the line begun, for another program to read; the line starts again.
  std::vector<BiosKey> take_back();

 private:
  std::string text_;
};

// Bytes typed ahead into a program's input that it never read, as the keys they came from.
std::vector<BiosKey> keys_of_input(std::string_view bytes);

}  // namespace dos::session

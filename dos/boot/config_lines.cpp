#include "dos/boot/config_lines.h"

namespace dos::boot {

std::vector<ConfigLine> split_config_lines(std::string_view bytes) {
  std::vector<ConfigLine> lines;
  std::string current;
  bool line_open = false;  // a line has begun that no line end has closed yet
  auto end_line = [&] {
    lines.push_back(
        ConfigLine{.number = static_cast<int>(lines.size()) + 1, .text = std::move(current)});
    current.clear();
    line_open = false;
  };
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    const char character = bytes[index];
    if (character == '\x1a') break;
    if (character == '\r') {
      if (index + 1 < bytes.size() && bytes[index + 1] == '\n') ++index;
      end_line();
    } else if (character == '\n') {
      end_line();
    } else {
      current.push_back(character == '\t' ? ' ' : character);
      line_open = true;
    }
  }
  if (line_open) end_line();
  return lines;
}

}  // namespace dos::boot

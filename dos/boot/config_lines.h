#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos::boot {

// One line of CONFIG.SYS as the boot reads it, with its number in the file (from 1).
struct ConfigLine {
  int number = 0;
  std::string text;
};

// Splits the bytes of CONFIG.SYS into lines as DOS 6 does: a line ends at CR LF, a lone CR or
// a lone LF; a Ctrl-Z ends the file; tabs count as blanks.
std::vector<ConfigLine> split_config_lines(std::string_view bytes);

}  // namespace dos::boot

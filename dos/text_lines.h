#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "dos/files.h"
#include "dos/result.h"

namespace dos {

// Reads DOS text lines from an open file: a line ends at CR, an LF right after it belongs to
// the line end, any other LF is an ordinary character; Ctrl-Z (26) or the end ends the file.
// Only the first MAX_LENGTH characters of a line are kept, the rest is skipped.
class TextLineReader {
 public:
  explicit TextLineReader(File& file, std::size_t max_length = 255);

  // The next line; none at the end of the file. Error 100 on a read fault.
  Result<std::optional<std::string>> next_line();

 private:
  Result<int> next_byte();  // -1 at the end
  File& file_;
  std::size_t max_length_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

}  // namespace dos

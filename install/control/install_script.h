#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// One command line of an install script: the command word and the words after it. A field
// that the line does not fill is empty.
struct ScriptLine {
  Text operation;    // the command word; its first character selects the command
  Text source;       // the second word
  Text destination;  // the third word
  Text parameters;   // the rest of the line, single blanks kept
  bool operator==(const ScriptLine&) const = default;
};

// The heap record of one script line: four counted texts of 256 bytes (a length byte and 255
// characters) and the 4-byte link to the next record. Every line takes exactly this much of
// the installer's heap, so the size also tells how many lines a distribution's script may hold.
inline constexpr std::size_t script_text_field_bytes = 256;
inline constexpr std::size_t script_line_record_bytes = 4 * script_text_field_bytes + 4;
static_assert(script_line_record_bytes == 1028);

// The install script now loaded: its lines in file order, each held in a heap block of its
// own that is its record. It owns the blocks, so it moves but never copies.
class InstallScript {
 public:
  bool empty() const { return records_.empty(); }
  std::size_t line_count() const { return records_.size(); }
  // The line at INDEX, from 0, read from its record.
  ScriptLine line(std::size_t index) const;

  // Makes RECORD (script_line_record_bytes long) the new last line: it is filled with zero
  // bytes, then with LINE, and the record before it is linked to it.
  void append(HeapBlock record, const ScriptLine& line);
  // Gives the last line's record back to the heap.
  void remove_last();

 private:
  std::vector<HeapBlock> records_;
};

}  // namespace install

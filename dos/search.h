#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "dos/machine.h"
#include "dos/result.h"

namespace dos {

namespace attribute {
inline constexpr std::uint8_t read_only = 0x01;
inline constexpr std::uint8_t hidden = 0x02;
inline constexpr std::uint8_t system = 0x04;
inline constexpr std::uint8_t volume_label = 0x08;
inline constexpr std::uint8_t directory = 0x10;
inline constexpr std::uint8_t archive = 0x20;
}  // namespace attribute

struct DirectoryEntry {
  std::string name;  // as DOS shows it: upper case
  std::uint8_t attributes = 0;
  std::uint32_t size = 0;
  std::time_t modified = 0;
};

// Whether NAME matches a DOS pattern with * and ? ("*.*", "TBLSCAN*.*", "A?.BAT"); any case.
bool wildcard_match(std::string_view pattern, std::string_view name);

// Every entry that a DOS find-first / find-next pair would give for PATTERN ("C:\QV\*.*") and
// ATTRIBUTES, in directory order. Attribute 8 alone gives the volume label. Errors: 2 or 18 when
// nothing matches, 3 path not found, 15 invalid drive, 152 empty floppy drive.
Result<std::vector<DirectoryEntry>> find_files(const Machine& machine, std::string_view pattern,
                                               std::uint8_t attributes);

}  // namespace dos

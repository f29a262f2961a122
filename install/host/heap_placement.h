#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace install {

// Where the installer's heap blocks lie in its memory, as linear addresses (segment * 16 +
// offset). The heap starts above the program's code, data and stack and runs to the end of
// conventional memory; blocks are placed first fit on paragraph (16-byte) bounds, so a block
// never lies in the first 4096 bytes, which hold the interrupt vectors and DOS.
class HeapPlacement {
 public:
  static constexpr std::uint32_t heap_start = 0x10000;
  static constexpr std::uint32_t heap_end = 0xA0000;

  // The address of a new block of BYTES; none when no gap is wide enough.
  std::optional<std::uint32_t> place(std::size_t bytes);
  void release(std::uint32_t address);

 private:
  std::map<std::uint32_t, std::uint32_t> placed_;  // start address to end address
};

}  // namespace install

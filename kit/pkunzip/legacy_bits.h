#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace unzip {

// Why a legacy decoder could not make an entry's bytes from its data.
struct DecodeFailure {
  std::string reason;
};

// The bytes that a decoder made, or why the data is bad.
using Decoded = std::variant<std::vector<std::byte>, DecodeFailure>;

// Reads a compressed stream bit by bit as the DOS-era methods wrote it: each byte from its
// lowest bit up, a field of several bits with its first bit lowest.
class BitReader {
 public:
  explicit BitReader(std::span<const std::byte> data) : data_(data) {}

  // The next COUNT bits (0 to 24); none once the data has ended.
  std::optional<std::uint32_t> read(unsigned count) {
    while (held_count_ < count) {
      if (position_ == data_.size()) return std::nullopt;
      held_ |= static_cast<std::uint64_t>(data_[position_++]) << held_count_;
      held_count_ += 8;
    }
    const std::uint32_t value = static_cast<std::uint32_t>(held_ & ((1ULL << count) - 1));
    held_ >>= count;
    held_count_ -= count;
    return value;
  }

 private:
  std::span<const std::byte> data_;
  std::size_t position_ = 0;
  std::uint64_t held_ = 0;
  unsigned held_count_ = 0;
};

// Room for the bytes a decoder is to make, without trusting a size that the data cannot hold:
// no method makes more than a few hundred bytes from one byte of data.
inline std::vector<std::byte> output_for(std::size_t size, std::size_t data_size) {
  std::vector<std::byte> output;
  output.reserve(std::min<std::size_t>(size, data_size * 512 + 4096));
  return output;
}

// Copies LENGTH bytes of OUTPUT from DISTANCE bytes back, one at a time since the copy may
// overlap what it writes; bytes before the start count as zero. Stops at SIZE bytes.
inline void copy_match(std::vector<std::byte>& output, std::size_t distance, std::size_t length,
                       std::size_t size) {
  for (std::size_t count = 0; count < length && output.size() < size; ++count) {
    output.push_back(distance <= output.size() ? output[output.size() - distance] : std::byte{0});
  }
}

}  // namespace unzip

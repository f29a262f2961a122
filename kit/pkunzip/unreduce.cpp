#include "kit/pkunzip/unreduce.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace unzip {
namespace {

constexpr std::uint32_t run_marker = 144;  // announces a copy of earlier output
constexpr std::size_t shortest_run = 3;

// The bits that pick one of COUNT followers.
unsigned index_width(std::size_t count) {
  unsigned width = 0;
  while ((1U << width) < count) ++width;
  return width == 0 ? 1 : width;
}

// The followers of each byte: the bytes that most often come after it, read from the data's
// start for the bytes 255 down to 0.
struct FollowerSets {
  std::array<std::array<std::uint8_t, 64>, 256> followers{};
  std::array<std::uint8_t, 256> counts{};
};

bool read_follower_sets(BitReader& bits, FollowerSets& sets) {
  for (int byte = 255; byte >= 0; --byte) {
    const std::optional<std::uint32_t> count = bits.read(6);
    if (!count) return false;
    sets.counts[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(*count);
    for (std::uint32_t index = 0; index < *count; ++index) {
      const std::optional<std::uint32_t> follower = bits.read(8);
      if (!follower) return false;
      sets.followers[static_cast<std::size_t>(byte)][index] = static_cast<std::uint8_t>(*follower);
    }
  }
  return true;
}

// The next byte of the first stage, coded against the followers of LAST.
std::optional<std::uint32_t> next_byte(BitReader& bits, const FollowerSets& sets,
                                       std::uint8_t last) {
  const std::size_t count = sets.counts[last];
  if (count == 0) return bits.read(8);
  const std::optional<std::uint32_t> literal = bits.read(1);
  if (!literal) return std::nullopt;
  if (*literal == 1) return bits.read(8);
  const std::optional<std::uint32_t> index = bits.read(index_width(count));
  if (!index) return std::nullopt;
  // An index beyond the set is no byte the packer could have meant.
  if (*index >= count) return std::nullopt;
  return sets.followers[last][*index];
}

}  // namespace

Decoded unreduce(std::span<const std::byte> data, std::size_t size, unsigned factor) {
  if (factor < 1 || factor > 4) return DecodeFailure{"the compression factor is not 1 to 4"};
  BitReader bits(data);
  auto sets = std::make_unique<FollowerSets>();
  if (!read_follower_sets(bits, *sets)) return DecodeFailure{"the data ends early"};
  const std::uint32_t length_mask = 0xFFU >> factor;
  std::vector<std::byte> output = output_for(size, data.size());
  std::uint8_t last = 0;
  enum class State { byte, after_marker, length, distance } state = State::byte;
  std::uint32_t marker_value = 0;
  std::size_t length = 0;
  while (output.size() < size) {
    const std::optional<std::uint32_t> read = next_byte(bits, *sets, last);
    if (!read) return DecodeFailure{"the data ends early or picks no follower"};
    const std::uint32_t value = *read;
    last = static_cast<std::uint8_t>(value);
    switch (state) {
      case State::byte:
        if (value == run_marker) {
          state = State::after_marker;
        } else {
          output.push_back(static_cast<std::byte>(value));
        }
        break;
      case State::after_marker:
        if (value == 0) {
          output.push_back(static_cast<std::byte>(run_marker));
          state = State::byte;
        } else {
          marker_value = value;
          length = value & length_mask;
          state = length == length_mask ? State::length : State::distance;
        }
        break;
      case State::length:
        length += value;
        state = State::distance;
        break;
      case State::distance: {
        const std::size_t distance = ((marker_value >> (8 - factor)) << 8) + value + 1;
        copy_match(output, distance, length + shortest_run, size);
        state = State::byte;
        break;
      }
    }
  }
  return output;
}

}  // namespace unzip

#include "kit/pkunzip/explode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace unzip {
namespace {

constexpr unsigned longest_code = 16;

// A Shannon-Fano tree as it decodes: for each code length, the codes of that length (their
// first bit highest) and the values they stand for.
class ShannonFanoTree {
 public:
  // Builds the tree from each value's code length (1 to 16); false when the lengths make no
  // code (more codes than the bits can hold).
  bool build(const std::vector<unsigned>& lengths) {
    std::vector<std::size_t> order(lengths.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
      return lengths[left] < lengths[right];
    });
    // The longest codes come first from 0 upward, each length's codes spaced by its weight.
    std::uint32_t code = 0;
    std::uint32_t increment = 0;
    unsigned last_length = 0;
    codes_.assign(longest_code + 1, {});
    for (std::size_t position = order.size(); position-- > 0;) {
      const std::size_t value = order[position];
      code += increment;
      if (code > 0xFFFF) return false;
      if (lengths[value] != last_length) {
        last_length = lengths[value];
        increment = 1U << (longest_code - last_length);
      }
      codes_[last_length].push_back(
          Code{static_cast<std::uint16_t>(code >> (longest_code - last_length)),
               static_cast<std::uint16_t>(value)});
    }
    for (std::vector<Code>& same_length : codes_) {
      std::sort(same_length.begin(), same_length.end(),
                [](const Code& left, const Code& right) { return left.bits < right.bits; });
    }
    return true;
  }

  // The value of the next code in BITS; none at the data's end or for a code the tree lacks.
  std::optional<std::uint32_t> decode(BitReader& bits) const {
    std::uint32_t code = 0;
    for (unsigned length = 1; length <= longest_code; ++length) {
      const std::optional<std::uint32_t> bit = bits.read(1);
      if (!bit) return std::nullopt;
      code = (code << 1) | *bit;
      const std::vector<Code>& same_length = codes_[length];
      const auto found = std::lower_bound(
          same_length.begin(), same_length.end(), code,
          [](const Code& entry, std::uint32_t wanted) { return entry.bits < wanted; });
      if (found != same_length.end() && found->bits == code) return found->value;
    }
    return std::nullopt;
  }

 private:
  struct Code {
    std::uint16_t bits;
    std::uint16_t value;
  };
  std::vector<std::vector<Code>> codes_;
};

// Reads a tree of VALUE_COUNT values: a byte with the count of bytes to follow, less one, then
// bytes that each give a run of values (high four bits, less one) of one code length (low four
// bits, less one).
bool read_tree(BitReader& bits, std::size_t value_count, ShannonFanoTree& tree) {
  const std::optional<std::uint32_t> byte_count = bits.read(8);
  if (!byte_count) return false;
  std::vector<unsigned> lengths;
  for (std::uint32_t index = 0; index <= *byte_count; ++index) {
    const std::optional<std::uint32_t> byte = bits.read(8);
    if (!byte) return false;
    const std::size_t run = (*byte >> 4) + 1;
    if (lengths.size() + run > value_count) return false;
    lengths.insert(lengths.end(), run, (*byte & 0x0F) + 1);
  }
  return lengths.size() == value_count && tree.build(lengths);
}

}  // namespace

Decoded explode(std::span<const std::byte> data, std::size_t size, ImplodeWindow window,
                ImplodeLiterals literals) {
  BitReader bits(data);
  ShannonFanoTree literal_tree;
  ShannonFanoTree length_tree;
  ShannonFanoTree distance_tree;
  if ((literals == ImplodeLiterals::coded && !read_tree(bits, 256, literal_tree)) ||
      !read_tree(bits, 64, length_tree) || !read_tree(bits, 64, distance_tree)) {
    return DecodeFailure{"its code trees are damaged"};
  }
  const unsigned distance_low_bits = window == ImplodeWindow::kilobytes_8 ? 7 : 6;
  const std::size_t shortest_copy = literals == ImplodeLiterals::coded ? 3 : 2;
  constexpr std::uint32_t longer_length = 63;  // a length of 63 is followed by a byte more
  std::vector<std::byte> output = output_for(size, data.size());
  while (output.size() < size) {
    const std::optional<std::uint32_t> is_literal = bits.read(1);
    if (!is_literal) return DecodeFailure{"the data ends early"};
    if (*is_literal == 1) {
      const std::optional<std::uint32_t> byte =
          literals == ImplodeLiterals::coded ? literal_tree.decode(bits) : bits.read(8);
      if (!byte) return DecodeFailure{"the data ends early or holds a code it has no tree for"};
      output.push_back(static_cast<std::byte>(*byte));
      continue;
    }
    const std::optional<std::uint32_t> distance_low = bits.read(distance_low_bits);
    const std::optional<std::uint32_t> distance_high =
        distance_low ? distance_tree.decode(bits) : std::nullopt;
    std::optional<std::uint32_t> length = distance_high ? length_tree.decode(bits) : std::nullopt;
    if (length == longer_length) {
      const std::optional<std::uint32_t> more = bits.read(8);
      length = more ? std::optional(*length + *more) : std::nullopt;
    }
    if (!length) return DecodeFailure{"the data ends early or holds a code it has no tree for"};
    const std::size_t distance = ((*distance_high << distance_low_bits) | *distance_low) + 1;
    copy_match(output, distance, *length + shortest_copy, size);
  }
  return output;
}

}  // namespace unzip

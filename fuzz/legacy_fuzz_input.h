#pragma once

// The input of the legacy decoders' fuzz targets: two bytes of the size to decode (little
// endian), one byte of options (the entry's general purpose flags for implode, the factor less
// one in its low bits for reduce), then the entry's data.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_fault.h"
#include "kit/pkunzip/legacy_bits.h"

namespace fuzzing {

struct LegacyInput {
  std::size_t size = 0;
  std::uint8_t options = 0;
  std::span<const std::byte> data;
};

inline LegacyInput legacy_input(const std::uint8_t* bytes, std::size_t count) {
  LegacyInput input;
  if (count < 3) return input;
  input.size = static_cast<std::size_t>(bytes[0] | (bytes[1] << 8));
  input.options = bytes[2];
  input.data = std::span(reinterpret_cast<const std::byte*>(bytes) + 3, count - 3);
  return input;
}

// A decoder either fails with a reason or makes exactly the bytes it was asked for.
inline void check_decoded(const unzip::Decoded& decoded, const LegacyInput& input) {
  if (const auto* failure = std::get_if<unzip::DecodeFailure>(&decoded)) {
    if (failure->reason.empty()) fault("a failure without a reason", "");
    return;
  }
  const auto& bytes = std::get<std::vector<std::byte>>(decoded);
  if (bytes.size() != input.size) {
    fault("decoded another size", std::to_string(input.size), std::to_string(bytes.size()));
  }
}

}  // namespace fuzzing

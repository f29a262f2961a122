#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kit/pkunzip/legacy_bits.h"

namespace unzip {

// Whether METHOD is one that the DOS-era archivers wrote before deflate: shrink (1), reduce with
// its four factors (2 to 5) and implode (6).
bool is_legacy_method(std::uint16_t method);

// Decodes the SIZE bytes of an entry of a legacy METHOD from its DATA; FLAGS are the entry's
// general purpose bits, which give implode's window and trees.
Decoded decode_legacy(std::uint16_t method, std::uint16_t flags, std::span<const std::byte> data,
                      std::size_t size);

}  // namespace unzip

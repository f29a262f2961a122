#pragma once

#include <cstddef>
#include <span>

#include "kit/pkunzip/legacy_bits.h"

namespace unzip {

// Decodes the SIZE bytes of an entry packed with method 1 (shrink): LZW with codes of 9 to 13
// bits, where code 256 announces a wider code (1) or a partial clear of the unused codes (2).
Decoded unshrink(std::span<const std::byte> data, std::size_t size);

}  // namespace unzip

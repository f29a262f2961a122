#pragma once

#include <cstddef>
#include <span>

#include "kit/pkunzip/legacy_bits.h"

namespace unzip {

// Decodes the SIZE bytes of an entry packed with methods 2 to 5 (reduce with the compression
// FACTOR 1 to 4, the method less one): bytes coded against follower sets of the byte before,
// then runs of earlier output announced by the byte 144.
Decoded unreduce(std::span<const std::byte> data, std::size_t size, unsigned factor);

}  // namespace unzip

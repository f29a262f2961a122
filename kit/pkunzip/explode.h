#pragma once

#include <cstddef>
#include <span>

#include "kit/pkunzip/legacy_bits.h"

namespace unzip {

// How an entry was imploded, from bits 1 and 2 of its general purpose flags.
enum class ImplodeWindow { kilobytes_4, kilobytes_8 };
enum class ImplodeLiterals { raw, coded };  // coded: a third Shannon-Fano tree codes them

// Decodes the SIZE bytes of an entry packed with method 6 (implode): literals and copies of
// earlier output, coded with Shannon-Fano trees stored at the start of the data.
Decoded explode(std::span<const std::byte> data, std::size_t size, ImplodeWindow window,
                ImplodeLiterals literals);

}  // namespace unzip

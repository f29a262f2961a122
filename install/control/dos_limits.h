#pragma once

#include <cstddef>

namespace install {

// The characters of a batch line that the command interpreter runs: DOS drops the rest, so a
// boot file line that the installer writes any longer loses its tail at boot.
inline constexpr std::size_t batch_line_characters = 127;

}  // namespace install

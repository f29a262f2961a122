#pragma once

#include <cstdint>
#include <optional>

namespace dos {

// One byte from the program's standard input, as a DOS program reads a key through it: at
// once and without echo when the input is a terminal, else as it comes. None at its end.
std::optional<std::uint8_t> read_standard_input_byte();

}  // namespace dos

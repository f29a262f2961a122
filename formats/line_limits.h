#pragma once

#include <cstddef>

// The lengths of the lines that DOS reads, by what reads them. Every check of a line against
// DOS takes its limit from here, so that the installer's warnings, the distribution checker and
// the command interpreter cannot come to disagree.
namespace formats {

// The characters of a batch file line (AUTOEXEC.BAT among them) that the command interpreter
// runs; it drops the rest, so a longer line loses its tail when it runs.
inline constexpr std::size_t batch_line_characters = 127;

// The characters of a command line typed at the prompt: DOS's line input holds 128 bytes, the
// last of them the Enter that ends the line.
inline constexpr std::size_t typed_line_characters = 127;

}  // namespace formats

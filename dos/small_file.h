#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "dos/result.h"

namespace dos {

// The small files that the machine keeps for itself (a disk's label, the shared state,
// machine.ini, a key script) are read only when they are regular files, and never further
// than the reader needs: a FIFO in their place must not hang a program, nor a huge file
// exhaust its memory.

// What a file longer than the limit means to its reader.
enum class Overlong {
  cut,     // the first bytes are all the reader needs (a label's first line)
  refuse,  // the file cannot be used
};

// The bytes of the regular file PATH, at most LIMIT of them. Errors, each with the reason as its
// message ("not a regular file"), for the caller to put after the file's name: 2 when it is
// missing, 5 when it is no regular file (a FIFO, a device, a directory), 13 when it is longer
// than LIMIT and Overlong::refuse, else the host's error.
Result<std::string> read_small_file(const std::filesystem::path& path, std::size_t limit,
                                    Overlong overlong);

}  // namespace dos

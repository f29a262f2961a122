#pragma once

#include "dos/machine.h"
#include "dos/result.h"

namespace dos {

// FILES=, the number of files open at once, counts the five standard handles that a DOS
// program inherits as open.
inline constexpr unsigned standard_handle_count = 5;

// Makes FILES the limit of every program that opens files on MACHINE from now on: the boot
// records it in the machine's state, and each program reads it there at its first open.
Status record_files_setting(const Machine& machine, unsigned files);

// The files (and devices) this program has open through the file layer.
unsigned open_file_count();

}  // namespace dos

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "dos/machine.h"
#include "kit/pkunzip/options.h"

namespace unzip {

// Receives each line that the archive tool reports.
using Report = std::function<void(std::string_view line)>;

// Does what ARGUMENTS ask with the archive on MACHINE: extracts its entries into the target
// directory through the machine's DOS file calls, tests them or lists them. Names that would
// leave the target are refused before anything is written. Returns the exit code (see
// exit_codes.h).
int run_archive_tool(const dos::Machine& machine, const Arguments& arguments, const Report& report);

}  // namespace unzip

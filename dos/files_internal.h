#pragma once

#include "dos/files.h"
#include "dos/machine.h"
#include "dos/path.h"
#include "dos/result.h"

namespace dos {

// Opens the host file of RESOLVED with the open(2) FLAGS, as a File that keeps to the capacity
// of its drive. For the DOS layer's own names beside DOS names, such as replacements.
Result<File> open_resolved_host(const Machine& machine, const ResolvedPath& resolved, int flags);

// The host descriptor of an open host FILE, -1 for a device or a closed file. FILE keeps it.
int host_descriptor(const File& file);

}  // namespace dos

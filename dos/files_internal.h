#pragma once

#include <memory>

#include "dos/files.h"
#include "dos/host_tree.h"
#include "dos/machine.h"
#include "dos/path.h"
#include "dos/result.h"

namespace dos {

// Opens the host file of RESOLVED with the open(2) FLAGS, as a File that keeps to the capacity
// of its drive. For the DOS layer's own names beside DOS names, such as replacements.
Result<File> open_resolved_host(const Machine& machine, const ResolvedPath& resolved, int flags);

// Takes one of the program's handles for a file about to be opened on MACHINE: error 4 (too
// many open files) when the FILES= limit of the machine's boot leaves none.
Status take_file_handle(const Machine& machine);
// Gives back a handle that take_file_handle took, when its file closes or fails to open.
void give_back_file_handle();

// The host descriptor of an open host FILE, -1 for a device or a closed file. FILE keeps it.
int host_descriptor(const File& file);

// The count of what DRIVE holds when it has a capacity; none without one.
std::shared_ptr<DriveUse> drive_use_of(const Machine& machine, char drive);
// The same for the drive of an open host FILE, and the index of the machine it was opened on;
// null for a device or a closed file. FILE keeps them.
DriveUse* drive_use(const File& file);
HostIndex* host_index(const File& file);

}  // namespace dos

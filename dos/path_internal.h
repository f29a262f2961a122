#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/machine.h"
#include "dos/result.h"

namespace dos {

// A DOS path made full on its machine: its drive and its names from the root, "." and ".."
// applied. Error 15 for a drive the machine does not have, 3 for a malformed path.
struct FoldedPath {
  char drive = 'C';
  std::vector<std::string> names;
};
Result<FoldedPath> fold_dos_path(const Machine& machine, std::string_view dos_path);

// The canonical host directory of the disk in DRIVE: error 15 for an invalid drive, 152 when
// the drive holds no disk (or the disk's directory is missing).
Result<std::filesystem::path> canonical_disk_root(const Machine& machine, char drive);

}  // namespace dos

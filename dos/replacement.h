#pragma once

#include <filesystem>
#include <string_view>

#include "dos/files.h"
#include "dos/machine.h"
#include "dos/result.h"

namespace dos {

// A file that takes the place of another whole or not at all: written beside its target under
// a host name beginning with "." (which no DOS name finds), then renamed over the target in
// one step. A full disk or a killed program on the way leaves the target as it was; what a
// killed program left beside it is removed when a later program makes its first replacement in
// that directory.
struct ReplacementNames {
  std::filesystem::path host;    // the new file
  std::filesystem::path target;  // the host file it replaces, links followed
};
struct Replacement {
  File file;  // open for reading and writing, empty
  ReplacementNames names;
};

// A new empty file beside the file that TARGET names (which need not exist yet), held by a host
// lock until it is committed or discarded, which tells it from a killed program's. Errors as for
// create_file: 3 path not found, 5 a directory, a device or a read-only target, 15, 152.
Result<Replacement> create_replacement(const Machine& machine, std::string_view target);
// Closes FILE and renames the new file over its target; on a failure the new file is removed
// and the target is as it was.
Status commit_replacement(File& file, const ReplacementNames& names);
// Closes FILE and removes the new file; the target is untouched.
void discard_replacement(File& file, const ReplacementNames& names);

}  // namespace dos

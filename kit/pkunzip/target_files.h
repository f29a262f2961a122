#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dos/files.h"
#include "dos/machine.h"
#include "dos/path.h"

namespace unzip {

// The canonical host directory of the DOS directory TARGET ("" for the current directory);
// none when it cannot be resolved.
std::optional<std::filesystem::path> canonical_target(const dos::Machine& machine,
                                                      std::string_view target);

// Whether writing the DOS path PATH would land outside TARGET_ROOT on the host: an existing
// name is followed through its host links (a dangling link counts as outside), a new name is
// judged by its directory. A path that does not resolve is not judged here: writing it fails.
bool leaves_target(const dos::Machine& machine, const std::filesystem::path& target_root,
                   std::string_view path);
// The same for a path already resolved.
bool leaves_target(const std::filesystem::path& target_root, const dos::ResolvedPath& resolved);
// The same for a file whose directory has been judged to stay inside: only a host link of the
// file's own name can lead out, so that only a link is followed.
bool file_leaves_target(const std::filesystem::path& target_root,
                        const dos::ResolvedPath& resolved);

// Why a replacement could not be put in place.
enum class ReplaceResult { done, no_temporary, damaged, disk_full, not_replaced };

// What became of a replacement, with the DOS error code when it failed on the disk.
struct ReplaceOutcome {
  ReplaceResult result = ReplaceResult::done;
  int dos_error = 0;  // for no_temporary and not_replaced
};

// Fills a file that is open for writing; returns done, damaged or disk_full.
using FileFiller = std::function<ReplaceResult(dos::File& file)>;

// Writes the file PATH (resolved) of the DOS directory DIRECTORY through FILL under a fresh
// temporary name there (~PKnnnnn.TMP), and puts it in place as PATH only once FILL has
// succeeded, so that a failure leaves an existing PATH as it was (a read-only PATH is refused at
// once). The run holds a host lock on the temporary file while it is there, which tells it from
// a killed run's.
ReplaceOutcome replace_file(const dos::Machine& machine, const std::string& directory,
                            const dos::ResolvedPath& path, const FileFiller& fill);

// Removes the temporary files (~PKnnnnn.TMP) in the DOS directory DIRECTORY that no running
// archive tool holds: what a run that was killed while it wrote left behind.
void remove_stale_temporaries(const dos::Machine& machine, const std::string& directory);

}  // namespace unzip

#include "dos/path.h"

#include <sys/stat.h>

#include <span>
#include <vector>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/host_tree.h"
#include "dos/path_internal.h"

namespace dos {

namespace {

// The directory names of the drive's current directory, from the machine's state.
std::vector<std::string> current_names(const Machine& machine, char drive) {
  const MachineState state = machine.state();
  const auto found = state.current_directories.find(drive);
  if (found == state.current_directories.end()) return {};
  const Result<PathParts> parts = split_dos_path(found->second);
  if (!parts) return {};
  return fold_path({}, parts->names);
}

// An entry of a host directory as the path lookup sees it, with a link there followed.
struct HostEntry {
  std::filesystem::path real;  // canonical
  bool exists = false;         // false for a link that leads nowhere
  bool is_directory = false;
  struct stat status {};  // what it is, the link followed
};

// The entry FOUND of the canonical directory REAL, which lies inside ROOT. Only a link costs
// more than the look at the entry that found it; one that leads out of ROOT is error 5.
Result<HostEntry> host_entry(const std::filesystem::path& root, const std::filesystem::path& real,
                             const HostIndex::Found& found) {
  HostEntry entry{real / found.name};
  struct stat status = found.status;
  if (S_ISLNK(status.st_mode)) {
    std::error_code failure;
    entry.real = std::filesystem::weakly_canonical(entry.real, failure);
    if (failure || !is_within(root, entry.real)) return Failure{error::access_denied};
    if (stat(entry.real.c_str(), &status) != 0) return entry;
  }
  entry.exists = true;
  entry.is_directory = S_ISDIR(status.st_mode);
  entry.status = status;
  return entry;
}

}  // namespace

Result<FoldedPath> fold_dos_path(const Machine& machine, std::string_view dos_path) {
  Result<PathParts> parts = split_dos_path(dos_path);
  DOS_TRY(parts);
  const char drive = parts->drive != 0 ? parts->drive : machine.current_drive();
  if (drive == 0 || machine.drive(drive) == nullptr) return Failure{error::invalid_drive};
  FoldedPath folded;
  folded.drive = drive;
  folded.names = fold_path(
      parts->absolute ? std::vector<std::string>{} : current_names(machine, drive), parts->names);
  return folded;
}

namespace {

// The canonical host directory of DRIVE's disk, not yet looked at.
Result<std::filesystem::path> unchecked_disk_root(const Machine& machine, char drive) {
  if (machine.drive(drive) == nullptr) return Failure{error::invalid_drive};
  const std::optional<std::filesystem::path> root = machine.disk_root(drive);
  if (!root) return Failure{error::drive_not_ready};
  std::optional<std::filesystem::path> canonical = machine.host_index().canonical_root(*root);
  if (!canonical) return Failure{error::drive_not_ready};
  return std::move(*canonical);
}

// A disk whose host directory is missing cannot be read, as a drive without a disk.
bool is_host_directory(const std::filesystem::path& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

Result<std::filesystem::path> canonical_disk_root(const Machine& machine, char drive) {
  Result<std::filesystem::path> root = unchecked_disk_root(machine, drive);
  DOS_TRY(root);
  if (!is_host_directory(*root)) return Failure{error::drive_not_ready};
  return root;
}

Result<std::string> full_dos_path(const Machine& machine, std::string_view dos_path) {
  Result<FoldedPath> folded = fold_dos_path(machine, dos_path);
  DOS_TRY(folded);
  return dos_path_text(folded->drive, folded->names);
}

Result<ResolvedPath> resolve_path(const Machine& machine, std::string_view dos_path) {
  Result<FoldedPath> folded = fold_dos_path(machine, dos_path);
  DOS_TRY(folded);
  const std::vector<std::string>& names = folded->names;
  const std::span<const std::string> directories(names.data(),
                                                 names.empty() ? 0 : names.size() - 1);
  if (directory_part_length(directories) > longest_directory_part) {
    return Failure{error::path_not_found};
  }
  Result<std::filesystem::path> root = unchecked_disk_root(machine, folded->drive);
  DOS_TRY(root);
  // The root is looked at only when no entry in it was found, which shows it is there: a
  // lookup that finds its way costs no look at the root.
  bool root_seen = false;
  const auto root_missing = [&] { return !root_seen && !is_host_directory(*root); };

  ResolvedPath resolved;
  resolved.drive = folded->drive;
  resolved.dos = dos_path_text(folded->drive, names);
  resolved.host = *root;
  resolved.exists = true;
  // The directory reached so far with its links followed, canonical as the root is: each step
  // looks at one entry, whatever the depth already behind it.
  std::filesystem::path real = *root;
  // What the directory reached was found to be, which the index's look into it can use.
  std::optional<struct stat> real_status;
  const auto find_in_real = [&](std::string_view name) {
    return machine.host_index().find_host_entry(real, name,
                                                real_status ? &*real_status : nullptr);
  };
  for (const std::string& directory : directories) {
    const std::optional<HostIndex::Found> found =
        has_wildcards(directory) ? std::nullopt : find_in_real(directory);
    if (!found) {
      return Failure{root_missing() ? error::drive_not_ready : error::path_not_found};
    }
    root_seen = true;
    resolved.host /= found->name;
    Result<HostEntry> entry = host_entry(*root, real, *found);
    DOS_TRY(entry);
    if (!entry->is_directory) return Failure{error::path_not_found};
    real = std::move(entry->real);
    real_status = entry->status;
  }
  if (root_missing()) return Failure{error::drive_not_ready};
  if (names.empty()) return resolved;

  const std::string& last = names.back();
  resolved.device = device_named(last);
  if (resolved.device == Device::nul) {
    resolved.host = "/dev/null";
    return resolved;
  }
  if (resolved.device == Device::con) {
    resolved.host.clear();  // the program's own standard streams
    return resolved;
  }
  if (resolved.device != Device::none) {
    // A host program given one of the unattached devices as a stream gets its writes refused.
    resolved.host = "/dev/full";
    return resolved;
  }
  if (has_wildcards(last)) return Failure{error::file_not_found};
  const std::optional<HostIndex::Found> found = find_in_real(last);
  if (!found) {
    resolved.host /= upper_case(last);
    resolved.exists = false;
    return resolved;
  }
  resolved.host /= found->name;
  resolved.is_link = S_ISLNK(found->status.st_mode);
  Result<HostEntry> entry = host_entry(*root, real, *found);
  DOS_TRY(entry);
  resolved.exists = entry->exists;
  return resolved;
}

std::string current_directory(const Machine& machine, char drive) {
  const char letter = upper_case(std::string(1, drive))[0];
  return dos_path_text(letter, current_names(machine, letter));
}

}  // namespace dos

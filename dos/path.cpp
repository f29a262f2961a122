#include "dos/path.h"

#include <sys/stat.h>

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

}  // namespace

Result<FoldedPath> fold_dos_path(const Machine& machine, std::string_view dos_path) {
  Result<PathParts> parts = split_dos_path(dos_path);
  if (!parts) return Failure{parts.error()};
  const char drive = parts->drive != 0 ? parts->drive : machine.current_drive();
  if (drive == 0 || machine.drive(drive) == nullptr) return Failure{error::invalid_drive};
  FoldedPath folded;
  folded.drive = drive;
  folded.names = fold_path(
      parts->absolute ? std::vector<std::string>{} : current_names(machine, drive), parts->names);
  return folded;
}

Result<std::filesystem::path> canonical_disk_root(const Machine& machine, char drive) {
  if (machine.drive(drive) == nullptr) return Failure{error::invalid_drive};
  const std::optional<std::filesystem::path> root = machine.disk_root(drive);
  if (!root) return Failure{error::drive_not_ready};
  std::error_code failure;
  std::filesystem::path canonical = std::filesystem::canonical(*root, failure);
  // A disk whose host directory is missing cannot be read, as a drive without a disk.
  if (failure || !std::filesystem::is_directory(canonical, failure)) {
    return Failure{error::drive_not_ready};
  }
  return canonical;
}

Result<std::string> full_dos_path(const Machine& machine, std::string_view dos_path) {
  Result<FoldedPath> folded = fold_dos_path(machine, dos_path);
  if (!folded) return Failure{folded.error()};
  return dos_path_text(folded->drive, folded->names);
}

Result<ResolvedPath> resolve_path(const Machine& machine, std::string_view dos_path) {
  Result<FoldedPath> folded = fold_dos_path(machine, dos_path);
  if (!folded) return Failure{folded.error()};
  Result<std::filesystem::path> root = canonical_disk_root(machine, folded->drive);
  if (!root) return Failure{root.error()};

  ResolvedPath resolved;
  resolved.drive = folded->drive;
  resolved.dos = dos_path_text(folded->drive, folded->names);
  resolved.host = *root;
  resolved.exists = true;
  const std::vector<std::string>& names = folded->names;
  for (std::size_t index = 0; index + 1 < names.size(); ++index) {
    const std::optional<std::string> host_name =
        has_wildcards(names[index]) ? std::nullopt : find_host_name(resolved.host, names[index]);
    if (!host_name) return Failure{error::path_not_found};
    resolved.host /= *host_name;
    if (!stays_inside(*root, resolved.host)) return Failure{error::access_denied};
    std::error_code failure;
    if (!std::filesystem::is_directory(resolved.host, failure)) {
      return Failure{error::path_not_found};
    }
  }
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
  if (has_wildcards(last)) return Failure{error::file_not_found};
  const std::optional<std::string> host_name = find_host_name(resolved.host, last);
  if (!host_name) {
    resolved.host /= upper_case(last);
    resolved.exists = false;
    return resolved;
  }
  resolved.host /= *host_name;
  if (!stays_inside(*root, resolved.host)) return Failure{error::access_denied};
  struct stat status {};
  resolved.exists = stat(resolved.host.c_str(), &status) == 0;
  return resolved;
}

std::string current_directory(const Machine& machine, char drive) {
  const char letter = upper_case(std::string(1, drive))[0];
  return dos_path_text(letter, current_names(machine, letter));
}

}  // namespace dos

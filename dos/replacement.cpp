#include "dos/replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "dos/errors.h"
#include "dos/files_internal.h"
#include "dos/host_tree.h"
#include "dos/path.h"

namespace dos {

namespace {

// Enough tries to get past names that another program takes at the same moment.
constexpr int name_attempts = 100;

// Whether NAME is one that create_replacement gives: "." TARGET "." PID "." ATTEMPT.
bool is_replacement_name(std::string_view name) {
  const auto is_number = [](std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char character) {
      return character >= '0' && character <= '9';
    });
  };
  if (!name.starts_with('.')) return false;
  const std::size_t attempt = name.rfind('.');
  if (attempt == 0 || !is_number(name.substr(attempt + 1))) return false;
  const std::size_t pid = name.rfind('.', attempt - 1);
  return pid != std::string_view::npos && pid > 1 &&
         is_number(name.substr(pid + 1, attempt - pid - 1));
}

// The size of the host file open as DESCRIPTOR; none for no file.
std::optional<std::uint64_t> host_file_size(int descriptor) {
  struct stat status {};
  if (descriptor < 0 || fstat(descriptor, &status) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

// Whether the open DESCRIPTOR is still the file that PATH names.
bool still_named(int descriptor, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  return fstat(descriptor, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A program holds a host lock (flock) on its replacement from its making to its rename, and
// the kernel lets go of a killed program's at once: the unlocked replacements in DIRECTORY are
// what killed programs left. They are removed, since no DOS name reaches them and they would
// take up the drive for good.
void remove_stale_replacements(const std::filesystem::path& directory, HostIndex& index,
                               DriveUse* use) {
  std::error_code failure;
  std::filesystem::directory_iterator entries(directory, failure);
  for (; !failure && entries != std::filesystem::directory_iterator(); entries.increment(failure)) {
    const std::filesystem::path& path = entries->path();
    if (!is_replacement_name(path.filename().string())) continue;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (descriptor < 0) continue;
    struct stat status {};
    // Held while it is removed, so that no program can take it up in between.
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0 && fstat(descriptor, &status) == 0 &&
        S_ISREG(status.st_mode) && still_named(descriptor, path) && unlink(path.c_str()) == 0) {
      index.entry_removed(path);
      if (use != nullptr) use->shrank(static_cast<std::uint64_t>(status.st_size));
    }
    ::close(descriptor);
  }
}

}  // namespace

Result<Replacement> create_replacement(const Machine& machine, std::string_view target) {
  Result<ResolvedPath> resolved = resolve_path(machine, target);
  DOS_TRY(resolved);
  if (resolved->device != Device::none || resolved->dos.size() == 3) {
    return Failure{error::access_denied};  // a device or the root directory
  }
  std::filesystem::path target_host = resolved->host;
  std::optional<mode_t> target_mode;
  if (resolved->exists) {
    struct stat status {};
    if (stat(target_host.c_str(), &status) != 0) return Failure{error_from_errno(errno)};
    if (!S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR) == 0) {
      return Failure{error::access_denied};
    }
    target_mode = status.st_mode & 07777;
    // Through a host link the file itself is replaced, as a write through the link would
    // change it; the link stays. The path resolution has kept the file inside the drive.
    std::error_code failure;
    std::filesystem::path linked = std::filesystem::canonical(target_host, failure);
    if (failure) return Failure{error::access_denied};
    target_host = std::move(linked);
  }

  // A killed program's leftovers are looked for once per directory and process: a program
  // that replaces many files in one directory would otherwise read it whole for each.
  if (machine.host_index().first_visit(target_host.parent_path())) {
    remove_stale_replacements(target_host.parent_path(), machine.host_index(),
                              drive_use_of(machine, resolved->drive).get());
  }
  const std::string stem = "." + target_host.filename().string() + "." + std::to_string(getpid());
  for (int attempt = 0; attempt < name_attempts; ++attempt) {
    ResolvedPath beside = *resolved;
    beside.host = target_host.parent_path() / (stem + "." + std::to_string(attempt));
    Result<File> created = open_resolved_host(machine, beside, O_RDWR | O_CREAT | O_EXCL);
    if (!created) {
      if (created.error() == error::file_exists) continue;
      return created.failure();
    }
    // Another program that tidies the directory may take the new file for a killed program's
    // before it is locked; it is given up then, and another name tried. Where the file system
    // keeps no locks the file goes unlocked, and no program can lock it to remove it either.
    const int descriptor = host_descriptor(*created);
    while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (!still_named(descriptor, beside.host)) {
      static_cast<void>(created->close());
      continue;
    }
    // The new file gets the target's permissions, so the replacement changes only contents.
    if (target_mode) chmod(beside.host.c_str(), *target_mode | S_IWUSR);
    Replacement replacement;
    replacement.file = std::move(*created);
    replacement.names = ReplacementNames{beside.host, target_host};
    return replacement;
  }
  return Failure{error::access_denied};
}

Status commit_replacement(File& file, const ReplacementNames& names) {
  // The lock outlives the close, which ends the file's own descriptor, until the rename.
  const int descriptor = host_descriptor(file);
  const int lock = descriptor < 0 ? -1 : fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  const std::optional<std::uint64_t> new_size = host_file_size(descriptor);
  HostIndex* const index = host_index(file);
  DriveUse* const use = drive_use(file);
  const Status closed = file.close();
  int error = closed.error() == error::invalid_handle ? error::none : closed.error();
  struct stat target {};
  const bool target_exists = stat(names.target.c_str(), &target) == 0;
  // The target may have been made read-only or a directory since: it is left alone then.
  if (error == error::none && target_exists &&
      (!S_ISREG(target.st_mode) || (target.st_mode & S_IWUSR) == 0)) {
    error = error::access_denied;
  }
  if (error == error::none && std::rename(names.host.c_str(), names.target.c_str()) != 0) {
    error = error_from_errno(errno);
  }
  if (error != error::none) {
    if (unlink(names.host.c_str()) == 0 && use != nullptr && new_size) use->shrank(*new_size);
  } else if (target_exists && use != nullptr) {
    use->shrank(static_cast<std::uint64_t>(target.st_size));  // the old contents are gone
  }
  if (index) {
    index->entry_removed(names.host);
    if (error == error::none) index->entry_added(names.target);
  }
  if (lock >= 0) ::close(lock);
  return status_from_code(error);
}

void discard_replacement(File& file, const ReplacementNames& names) {
  const std::optional<std::uint64_t> size = host_file_size(host_descriptor(file));
  HostIndex* const index = host_index(file);
  DriveUse* const use = drive_use(file);
  static_cast<void>(file.close());  // its contents are thrown away, whatever the close says
  if (unlink(names.host.c_str()) != 0) return;
  if (use != nullptr && size) use->shrank(*size);
  if (index) index->entry_removed(names.host);
}

}  // namespace dos

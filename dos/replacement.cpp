#include "dos/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "dos/errors.h"
#include "dos/files_internal.h"
#include "dos/path.h"

namespace dos {

namespace {

// Enough tries to get past the leftovers of earlier runs that were killed half way.
constexpr int name_attempts = 100;

}  // namespace

Result<Replacement> create_replacement(const Machine& machine, std::string_view target) {
  Result<ResolvedPath> resolved = resolve_path(machine, target);
  if (!resolved) return Failure{resolved.error()};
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

  const std::string stem = "." + target_host.filename().string() + "." + std::to_string(getpid());
  for (int attempt = 0; attempt < name_attempts; ++attempt) {
    ResolvedPath beside = *resolved;
    beside.host = target_host.parent_path() / (stem + "." + std::to_string(attempt));
    Result<File> created = open_resolved_host(machine, beside, O_RDWR | O_CREAT | O_EXCL);
    if (!created) {
      if (created.error() == error::file_exists) continue;
      return Failure{created.error()};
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
  const Status closed = file.close();
  int error = closed.error() == error::invalid_handle ? error::none : closed.error();
  if (error == error::none) {
    // The target may have been made read-only or a directory since: it is left alone then.
    struct stat status {};
    if (stat(names.target.c_str(), &status) == 0 &&
        (!S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR) == 0)) {
      error = error::access_denied;
    }
  }
  if (error == error::none && std::rename(names.host.c_str(), names.target.c_str()) != 0) {
    error = error_from_errno(errno);
  }
  if (error != error::none) unlink(names.host.c_str());
  return status_from_code(error);
}

void discard_replacement(File& file, const ReplacementNames& names) {
  static_cast<void>(file.close());  // its contents are thrown away, whatever the close says
  unlink(names.host.c_str());
}

}  // namespace dos

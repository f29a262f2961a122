#include "kit/pkunzip/target_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/path.h"
#include "dos/search.h"

namespace unzip {
namespace {

constexpr unsigned temporary_names_tried = 100;

bool is_below(const std::filesystem::path& root, const std::filesystem::path& host) {
  const std::filesystem::path relative = host.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

std::string temporary_name(unsigned number) {
  std::string digits = std::to_string(number % 100000);
  digits.insert(0, 5 - digits.size(), '0');
  return "~PK" + digits + ".TMP";
}

bool is_temporary_name(std::string_view name) {
  if (name.size() != 12 || !name.starts_with("~PK") || !name.ends_with(".TMP")) return false;
  return std::all_of(name.begin() + 3, name.begin() + 8,
                     [](char character) { return character >= '0' && character <= '9'; });
}

// An exclusive host lock (flock) on a file, held until it is dropped. Another run's lock on the
// same file is seen by it; the kernel lets go of a killed run's at once.
class HostFileLock {
 public:
  enum class Wait { yes, no };

  // A lock on the host file HOST, which must still be the file that HOST names once the lock
  // is taken (a file removed or replaced meanwhile gives no lock); not held when it failed.
  // A writer (Wait::yes) on a file system without locks holds the file unlocked.
  static HostFileLock take(const std::filesystem::path& host, Wait wait) {
    HostFileLock lock(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
    if (lock.descriptor_ < 0) return lock;
    int locked = flock(lock.descriptor_, LOCK_EX | (wait == Wait::no ? LOCK_NB : 0));
    while (locked != 0 && errno == EINTR && wait == Wait::yes) {
      locked = flock(lock.descriptor_, LOCK_EX);
    }
    // Where the file system keeps no locks, a writer goes on without one, and a cleaner, which
    // cannot take one either, removes nothing.
    if (locked != 0 && wait == Wait::no) return HostFileLock();
    struct stat opened {};
    struct stat named {};
    if (fstat(lock.descriptor_, &opened) != 0 || lstat(host.c_str(), &named) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
      return HostFileLock();
    }
    return lock;
  }

  HostFileLock() = default;

  HostFileLock(HostFileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  HostFileLock& operator=(HostFileLock&& other) noexcept {
    if (this != &other) {
      if (descriptor_ >= 0) ::close(descriptor_);
      descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
  }
  HostFileLock(const HostFileLock&) = delete;
  HostFileLock& operator=(const HostFileLock&) = delete;
  ~HostFileLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  bool held() const { return descriptor_ >= 0; }

 private:
  explicit HostFileLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

// Fills the unnamed FILE and gives it the name PATH once it is whole.
ReplaceOutcome fill_and_name(const dos::Machine& machine, dos::File& file,
                             const dos::ResolvedPath& path, const FileFiller& fill) {
  const ReplaceResult filled = fill(file);
  if (filled != ReplaceResult::done) return ReplaceOutcome{filled, dos::error::none};
  const dos::Status named = dos::name_unnamed_file(file, path);
  const dos::Status closed = file.close();
  if (!named) return ReplaceOutcome{ReplaceResult::not_replaced, named.error()};
  if (!closed) {
    // A file that may not be whole is not left under its name.
    static_cast<void>(dos::delete_file(machine, path.dos));
    return ReplaceOutcome{ReplaceResult::disk_full, dos::error::none};
  }
  return ReplaceOutcome{ReplaceResult::done, dos::error::none};
}

}  // namespace

std::optional<std::filesystem::path> canonical_target(const dos::Machine& machine,
                                                      std::string_view target) {
  const dos::Result<dos::ResolvedPath> resolved =
      dos::resolve_path(machine, target.empty() ? "." : target);
  if (!resolved || resolved->device != dos::Device::none) return std::nullopt;
  std::error_code failure;
  std::filesystem::path canonical = std::filesystem::canonical(resolved->host, failure);
  if (failure) return std::nullopt;
  return canonical;
}

bool leaves_target(const dos::Machine& machine, const std::filesystem::path& target_root,
                   std::string_view path) {
  const dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, path);
  return resolved && leaves_target(target_root, *resolved);
}

bool leaves_target(const std::filesystem::path& target_root, const dos::ResolvedPath& resolved) {
  if (resolved.device != dos::Device::none) return false;
  std::error_code failure;
  const bool is_link =
      std::filesystem::is_symlink(std::filesystem::symlink_status(resolved.host, failure));
  // A link is followed to its end; one that leads nowhere cannot be shown to stay inside.
  const std::filesystem::path host =
      is_link ? std::filesystem::canonical(resolved.host, failure)
              : std::filesystem::weakly_canonical(resolved.host, failure);
  return failure || !is_below(target_root, host);
}

bool file_leaves_target(const std::filesystem::path& target_root,
                        const dos::ResolvedPath& resolved) {
  return resolved.is_link && leaves_target(target_root, resolved);
}

ReplaceOutcome replace_file(const dos::Machine& machine, const std::string& directory,
                            const dos::ResolvedPath& path, const FileFiller& fill) {
  // A read-only file is refused before anything is written, as its creation would be.
  if (path.exists) {
    const dos::Result<std::uint8_t> attributes = dos::file_attributes(machine, path.dos);
    if (attributes && (*attributes & dos::attribute::read_only) != 0) {
      return ReplaceOutcome{ReplaceResult::not_replaced, dos::error::access_denied};
    }
  }
  // A new file is written without a name and named once it is whole, where the host can.
  if (!path.exists) {
    dos::Result<dos::File> unnamed = dos::create_unnamed_file(machine, path);
    if (unnamed) return fill_and_name(machine, *unnamed, path, fill);
    if (unnamed.error() != dos::error::invalid_function) {
      return ReplaceOutcome{ReplaceResult::no_temporary, unnamed.error()};
    }
  }
  dos::ResolvedPath temporary_resolved;
  const unsigned seed = static_cast<unsigned>(getpid());
  std::string temporary;
  dos::Result<dos::File> file = dos::Failure{dos::error::file_not_found};
  HostFileLock lock;
  for (unsigned attempt = 0; attempt < temporary_names_tried && !file; ++attempt) {
    temporary = dos::join_dos_path(directory, temporary_name(seed + attempt));
    const dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, temporary);
    if (!resolved) return ReplaceOutcome{ReplaceResult::no_temporary, resolved.error()};
    if (resolved->exists) continue;
    temporary_resolved = *resolved;
    // Created only where nothing has the name, not even a host link that leads nowhere.
    file = dos::create_new_file(machine, temporary_resolved);
    if (!file && file.error() == dos::error::file_exists) continue;
    if (!file) return ReplaceOutcome{ReplaceResult::no_temporary, file.error()};
    // Another run that cleans the directory may take the new file for a stale one before it is
    // locked; it is given up then, and another name tried.
    lock = HostFileLock::take(resolved->host, HostFileLock::Wait::yes);
    if (!lock.held()) {
      static_cast<void>(file->close());
      static_cast<void>(dos::delete_file(machine, temporary));
      file = dos::Failure{dos::error::access_denied};
    }
  }
  if (!file) return ReplaceOutcome{ReplaceResult::no_temporary, dos::error::access_denied};

  ReplaceResult filled = fill(*file);
  const dos::Status closed = file->close();
  if (filled == ReplaceResult::done && !closed) filled = ReplaceResult::disk_full;
  // The temporary file is removed on every failure; a failing removal adds nothing to report.
  if (filled != ReplaceResult::done) {
    static_cast<void>(dos::delete_file(machine, temporary));
    return ReplaceOutcome{filled, dos::error::none};
  }
  // A new file is named through the machine, which keeps what it knows of the directory true.
  if (!path.exists) {
    const dos::Status renamed = dos::rename_to_new(machine, temporary_resolved, path);
    if (!renamed) {
      static_cast<void>(dos::delete_file(machine, temporary));
      return ReplaceOutcome{ReplaceResult::not_replaced, renamed.error()};
    }
    return ReplaceOutcome{ReplaceResult::done, dos::error::none};
  }
  // The machine's rename refuses an existing target, so the finished file takes the place of
  // the old one with the host's rename: at once, under the old file's own name, and replacing
  // a link there rather than writing through it.
  if (std::rename(temporary_resolved.host.c_str(), path.host.c_str()) != 0) {
    const int error = dos::error_from_errno(errno);
    static_cast<void>(dos::delete_file(machine, temporary));
    return ReplaceOutcome{ReplaceResult::not_replaced, error};
  }
  return ReplaceOutcome{ReplaceResult::done, dos::error::none};
}

void remove_stale_temporaries(const dos::Machine& machine, const std::string& directory) {
  const dos::Result<std::vector<dos::DirectoryEntry>> found =
      dos::find_files(machine, dos::join_dos_path(directory, "~PK?????.TMP"), 0);
  if (!found) return;
  for (const dos::DirectoryEntry& entry : *found) {
    if (!is_temporary_name(entry.name)) continue;
    const std::string path = dos::join_dos_path(directory, entry.name);
    const dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, path);
    if (!resolved || !resolved->exists) continue;
    // Held while removed, so that no run can take it up in between.
    const HostFileLock lock = HostFileLock::take(resolved->host, HostFileLock::Wait::no);
    if (lock.held()) static_cast<void>(dos::delete_file(machine, path));
  }
}

}  // namespace unzip

#include "dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include "dos/cp437.h"
#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/files_internal.h"
#include "dos/host_tree.h"
#include "dos/path.h"
#include "dos/path_internal.h"
#include "dos/search.h"

namespace dos {

namespace {

constexpr std::int32_t largest_free_space = 2147483647;

bool is_read_only(const struct stat& status) {
  return (status.st_mode & S_IWUSR) == 0;
}

// Status of an existing host file, following links; errno-free for the callers.
std::optional<struct stat> host_status(const std::filesystem::path& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return status;
}

// Done, or the DOS code of the errno that the host call that did not succeed left behind.
Status host_status_of(bool succeeded) {
  if (succeeded) return {};
  return Failure{error_from_errno(errno)};
}

int open_flags(Access access) {
  switch (access) {
    case Access::write:
      return O_WRONLY;
    case Access::read_write:
      return O_RDWR;
    case Access::read:
      break;
  }
  return O_RDONLY;
}

// A file that DOS creates under a program's name (.COM or .EXE) can be run, as on DOS: the
// host only starts files with execute permission. A batch file is read, never started.
mode_t creation_mode(std::string_view dos_path) {
  return has_runnable_extension(dos_path) && !is_batch_name(dos_path) ? 0777 : 0666;
}

// Error 3 when the directory that PATH names would itself pass the longest directory part,
// so that no file in it could be reached.
Status check_directory_length(const Machine& machine, std::string_view dos_path) {
  Result<FoldedPath> folded = fold_dos_path(machine, dos_path);
  DOS_TRY(folded);
  if (directory_part_length(folded->names) > longest_directory_part) {
    return Failure{error::path_not_found};
  }
  return {};
}

// How many of COUNT bytes written at START of a file of OLD_SIZE bytes still fit on a drive of
// CAPACITY bytes that holds USED: bytes written over the file's own take no new room.
std::size_t fitting_bytes(std::uint64_t capacity, std::uint64_t used, std::uint64_t old_size,
                          std::uint64_t start, std::size_t count) {
  const std::uint64_t room = capacity > used ? capacity - used : 0;
  const std::uint64_t end_allowed = old_size + room;
  const std::uint64_t fits = end_allowed > start ? end_allowed - start : 0;
  return static_cast<std::size_t>(std::min<std::uint64_t>(fits, count));
}

// Writes BYTES whole unless the host's disk fills: then as many as it took.
Result<std::size_t> write_all(int descriptor, std::span<const std::byte> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count > 0) {
      written += static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count < 0 && errno == ENOSPC) {
      break;  // the host's disk is full: a short write, as DOS gives it
    } else if (count < 0) {
      return Failure{error::disk_write};
    } else {
      break;
    }
  }
  return written;
}

// The entry at PATH as it is itself (a link not followed), when DOS may delete it. Error 2 when
// no entry is there, 5 when it is a directory, a read-only file, or a link to either: what DOS
// refuses to delete. A link to nothing can go.
Result<struct stat> check_deletable(const std::filesystem::path& path) {
  struct stat link_status {};
  if (lstat(path.c_str(), &link_status) != 0) return Failure{error::file_not_found};
  if (S_ISDIR(link_status.st_mode)) return Failure{error::access_denied};
  const std::optional<struct stat> status = host_status(path);
  if (status && (S_ISDIR(status->st_mode) || is_read_only(*status))) {
    return Failure{error::access_denied};
  }
  return link_status;
}

}  // namespace

// Builds File values; the one place that knows their inside besides File itself.
struct FileOpener {
  static Result<File> device(const Machine& machine, Device device) {
    DOS_TRY(take_file_handle(machine));
    File file;
    file.kind_ = device_kind(device);
    return file;
  }

  static File::Kind device_kind(Device device) {
    switch (device) {
      case Device::nul:
        return File::Kind::nul;
      case Device::printer:
        return File::Kind::printer;
      case Device::serial:
        return File::Kind::serial;
      case Device::clock:
        return File::Kind::clock;
      case Device::con:
      case Device::none:
        break;
    }
    return File::Kind::con;
  }

  static Result<File> host(const Machine& machine, const ResolvedPath& resolved, int flags) {
    DOS_TRY(take_file_handle(machine));
    const int descriptor =
        ::open(resolved.host.c_str(), flags | O_CLOEXEC | O_NOCTTY, creation_mode(resolved.dos));
    if (descriptor < 0) {
      const int host_errno = errno;
      give_back_file_handle();
      return Failure{error_from_errno(host_errno)};
    }
    File file = opened(machine, resolved.drive, descriptor);
    if ((flags & O_CREAT) != 0) file.host_index_->entry_added(resolved.host);
    return file;
  }

  // The open host file DESCRIPTOR of DRIVE, keeping to the drive's capacity.
  static File opened(const Machine& machine, char drive, int descriptor) {
    File file;
    file.descriptor_ = descriptor;
    file.kind_ = File::Kind::host;
    file.capacity_bytes_ = machine.drive(drive)->capacity_bytes;
    file.drive_use_ = drive_use_of(machine, drive);
    file.host_index_ = machine.shared_host_index();
    return file;
  }

  // Gives the open file DESCRIPTOR the host name PATH; false with errno set when it cannot. The
  // descriptor itself is linked where the kernel lets a process link what it opened (it skips
  // a lookup under /proc); elsewhere through its entry under /proc.
  static bool link_descriptor(int descriptor, const std::filesystem::path& path) {
    static std::atomic<bool> empty_path_links{true};
    if (empty_path_links.load(std::memory_order_relaxed)) {
      if (linkat(descriptor, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return true;
      // ENOENT or EPERM from a kernel that allows it only with a capability the process lacks.
      if (errno != ENOENT && errno != EPERM && errno != EINVAL) return false;
      empty_path_links.store(false, std::memory_order_relaxed);
    }
    const std::string descriptor_path = "/proc/self/fd/" + std::to_string(descriptor);
    return linkat(AT_FDCWD, descriptor_path.c_str(), AT_FDCWD, path.c_str(),
                  AT_SYMLINK_FOLLOW) == 0;
  }

  static Result<File> unnamed(const Machine& machine, const ResolvedPath& missing) {
    DOS_TRY(take_file_handle(machine));
    const int descriptor = ::open(missing.host.parent_path().c_str(),
                                  O_TMPFILE | O_RDWR | O_CLOEXEC, creation_mode(missing.dos));
    if (descriptor < 0) {
      const int host_errno = errno;
      give_back_file_handle();
      // A host or file system without such files: EISDIR from a kernel that does not know the
      // flag, EOPNOTSUPP from a file system that does not.
      if (host_errno == EISDIR || host_errno == EOPNOTSUPP || host_errno == EINVAL) {
        return Failure{error::invalid_function};
      }
      return Failure{error_from_errno(host_errno)};
    }
    File file = opened(machine, missing.drive, descriptor);
    file.unnamed_ = true;
    return file;
  }

  static Status name(File& file, const ResolvedPath& missing) {
    if (file.kind_ != File::Kind::host || !file.unnamed_) return Failure{error::invalid_handle};
    // The link fails on a taken name, where a rename would replace it.
    if (!link_descriptor(file.descriptor_, missing.host)) {
      return Failure{errno == EEXIST ? error::access_denied : error_from_errno(errno)};
    }
    file.unnamed_ = false;
    file.host_index_->entry_added(missing.host);
    return {};
  }

  static DriveUse* drive_use(const File& file) { return file.drive_use_.get(); }
  static HostIndex* host_index(const File& file) { return file.host_index_.get(); }

  static int descriptor(const File& file) {
    return file.kind_ == File::Kind::host ? file.descriptor_ : -1;
  }
};

std::shared_ptr<DriveUse> drive_use_of(const Machine& machine, char drive) {
  const Drive* found = machine.drive(drive);
  if (found == nullptr || !found->capacity_bytes) return nullptr;
  Result<std::filesystem::path> root = canonical_disk_root(machine, drive);
  if (!root) return nullptr;
  return machine.host_index().drive_use(*root);
}

DriveUse* drive_use(const File& file) {
  return FileOpener::drive_use(file);
}

HostIndex* host_index(const File& file) {
  return FileOpener::host_index(file);
}

Result<File> open_resolved_host(const Machine& machine, const ResolvedPath& resolved, int flags) {
  return FileOpener::host(machine, resolved, flags);
}

int host_descriptor(const File& file) {
  return FileOpener::descriptor(file);
}

File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      kind_(std::exchange(other.kind_, Kind::closed)),
      capacity_bytes_(std::move(other.capacity_bytes_)),
      drive_use_(std::move(other.drive_use_)),
      host_index_(std::move(other.host_index_)),
      unnamed_(std::exchange(other.unnamed_, false)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    static_cast<void>(close());  // a close fault of the file given up has nobody to tell
    descriptor_ = std::exchange(other.descriptor_, -1);
    kind_ = std::exchange(other.kind_, Kind::closed);
    capacity_bytes_ = std::move(other.capacity_bytes_);
    drive_use_ = std::move(other.drive_use_);
    host_index_ = std::move(other.host_index_);
    unnamed_ = std::exchange(other.unnamed_, false);
  }
  return *this;
}

File::~File() {
  static_cast<void>(close());  // callers that care close it themselves first
}

bool File::is_open() const {
  return kind_ != Kind::closed;
}

Result<std::size_t> File::read(std::span<std::byte> buffer) {
  if (kind_ == Kind::closed) return Failure{error::file_not_open};
  if (kind_ == Kind::nul || kind_ == Kind::printer) return std::size_t{0};
  if (kind_ == Kind::serial || kind_ == Kind::clock) return Failure{error::read_fault};
  const int descriptor = kind_ == Kind::con ? STDIN_FILENO : descriptor_;
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return Failure{error::disk_read};
  }
}

Result<std::size_t> File::write(std::span<const std::byte> bytes) {
  if (kind_ == Kind::closed) return Failure{error::file_not_open};
  if (kind_ == Kind::nul) return bytes.size();
  if (kind_ != Kind::con && kind_ != Kind::host) return Failure{error::write_fault};
  const int descriptor = kind_ == Kind::con ? STDOUT_FILENO : descriptor_;
  if (kind_ == Kind::con && isatty(STDOUT_FILENO) == 1) {
    // On a host terminal the bytes are shown as DOS shows them, never as its control sequences.
    const std::string text = terminal_text(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const Result<std::size_t> written = write_all(descriptor, std::as_bytes(std::span(text)));
    if (!written) return written;
    if (*written < text.size()) return Failure{error::disk_write};
    return bytes.size();
  }
  // As on a full disk, only what still fits is written; the caller sees a short count.
  std::uint64_t start = 0;
  std::uint64_t old_size = 0;
  const bool counted = kind_ == Kind::host && capacity_bytes_ && drive_use_;
  if (counted) {
    struct stat status {};
    const off_t position = lseek(descriptor, 0, SEEK_CUR);
    if (position < 0 || fstat(descriptor, &status) != 0) return Failure{error::disk_write};
    start = static_cast<std::uint64_t>(position);
    old_size = static_cast<std::uint64_t>(status.st_size);
    std::size_t fits =
        fitting_bytes(*capacity_bytes_, drive_use_->bytes(), old_size, start, bytes.size());
    // The count may be behind the disk; a write is cut short only on the drive as it is.
    if (fits < bytes.size()) {
      fits = fitting_bytes(*capacity_bytes_, drive_use_->recount(), old_size, start, bytes.size());
    }
    bytes = bytes.first(fits);
  }
  const Result<std::size_t> written = write_all(descriptor, bytes);
  if (counted && written && start + *written > old_size) {
    drive_use_->grew(start + *written - old_size);
  }
  return written;
}

Result<std::uint32_t> File::seek(std::int64_t offset, Origin origin) {
  if (kind_ == Kind::closed) return Failure{error::file_not_open};
  if (kind_ != Kind::host) return std::uint32_t{0};
  const int whence = origin == Origin::start     ? SEEK_SET
                     : origin == Origin::current ? SEEK_CUR
                                                 : SEEK_END;
  const off_t position = lseek(descriptor_, static_cast<off_t>(offset), whence);
  if (position < 0) return Failure{error_from_errno(errno)};
  return static_cast<std::uint32_t>(position);
}

Result<std::uint32_t> File::size() const {
  if (kind_ == Kind::closed) return Failure{error::file_not_open};
  if (kind_ != Kind::host) return std::uint32_t{0};
  struct stat status {};
  if (fstat(descriptor_, &status) != 0) return Failure{error_from_errno(errno)};
  return static_cast<std::uint32_t>(status.st_size);
}

Status File::close() {
  if (kind_ == Kind::closed) return Failure{error::invalid_handle};
  const Kind kind = std::exchange(kind_, Kind::closed);
  const int descriptor = std::exchange(descriptor_, -1);
  give_back_file_handle();
  if (kind != Kind::host) return {};
  // A file that was never named is gone with its descriptor, and so are its bytes.
  struct stat status {};
  if (std::exchange(unnamed_, false) && drive_use_ && fstat(descriptor, &status) == 0) {
    drive_use_->shrank(static_cast<std::uint64_t>(status.st_size));
  }
  // The descriptor is gone after close() whatever it reports, so it is never retried.
  return host_status_of(::close(descriptor) == 0);
}

Result<File> open_file(const Machine& machine, std::string_view dos_path, Access access) {
  Result<ResolvedPath> resolved = resolve_path(machine, dos_path);
  DOS_TRY(resolved);
  if (resolved->device != Device::none) return FileOpener::device(machine, resolved->device);
  if (!resolved->exists) return Failure{error::file_not_found};
  const std::optional<struct stat> status = host_status(resolved->host);
  if (!status) return Failure{error::file_not_found};
  if (!S_ISREG(status->st_mode)) return Failure{error::access_denied};
  if (access != Access::read && is_read_only(*status)) return Failure{error::access_denied};
  return FileOpener::host(machine, *resolved, open_flags(access));
}

Result<File> create_file(const Machine& machine, std::string_view dos_path) {
  Result<ResolvedPath> resolved = resolve_path(machine, dos_path);
  DOS_TRY(resolved);
  if (resolved->device != Device::none) return FileOpener::device(machine, resolved->device);
  if (!resolved->exists) return FileOpener::host(machine, *resolved, O_RDWR | O_CREAT | O_EXCL);
  const std::optional<struct stat> status = host_status(resolved->host);
  if (!status) return Failure{error::file_not_found};
  if (!S_ISREG(status->st_mode) || is_read_only(*status)) return Failure{error::access_denied};
  Result<File> emptied = FileOpener::host(machine, *resolved, O_RDWR | O_TRUNC);
  if (DriveUse* use = emptied ? drive_use(*emptied) : nullptr) {
    use->shrank(static_cast<std::uint64_t>(status->st_size));
  }
  return emptied;
}

Result<File> create_new_file(const Machine& machine, const ResolvedPath& missing) {
  if (missing.device != Device::none) return FileOpener::device(machine, missing.device);
  if (missing.exists) return Failure{error::file_exists};
  Result<File> created = FileOpener::host(machine, missing, O_RDWR | O_CREAT | O_EXCL);
  if (!created && created.error() == error_from_errno(EEXIST)) return Failure{error::file_exists};
  return created;
}

Result<File> create_unnamed_file(const Machine& machine, const ResolvedPath& missing) {
  if (missing.device != Device::none || missing.exists) return Failure{error::access_denied};
  // The file is named through the descriptor's entry under /proc; without it, none is made.
  static const bool can_name = access("/proc/self/fd", X_OK) == 0;
  if (!can_name) return Failure{error::invalid_function};
  return FileOpener::unnamed(machine, missing);
}

Status name_unnamed_file(File& file, const ResolvedPath& missing) {
  return FileOpener::name(file, missing);
}

Status delete_file(const Machine& machine, std::string_view dos_path) {
  Result<ResolvedPath> resolved = resolve_path(machine, dos_path);
  DOS_TRY(resolved);
  if (resolved->device != Device::none) return Failure{error::access_denied};
  const Result<struct stat> deletable = check_deletable(resolved->host);
  DOS_TRY(deletable);
  const struct stat& link_status = *deletable;
  if (unlink(resolved->host.c_str()) != 0) return host_status_of(false);
  machine.host_index().entry_removed(resolved->host);
  if (S_ISREG(link_status.st_mode)) {
    if (auto use = drive_use_of(machine, resolved->drive)) {
      use->shrank(static_cast<std::uint64_t>(link_status.st_size));
    }
  }
  return {};
}

Status rename_file(const Machine& machine, std::string_view from, std::string_view to,
                   ExistingTarget existing) {
  Result<ResolvedPath> source = resolve_path(machine, from);
  DOS_TRY(source);
  Result<ResolvedPath> target = resolve_path(machine, to);
  DOS_TRY(target);
  if (source->drive != target->drive) return Failure{error::not_same_device};
  if (source->device != Device::none || target->device != Device::none) {
    return Failure{error::access_denied};
  }
  struct stat source_status {};
  if (lstat(source->host.c_str(), &source_status) != 0) return Failure{error::file_not_found};
  const bool root = source->dos.size() == 3;  // "C:\" is the root of the drive
  if (root || target->dos.starts_with(source->dos + '\\')) return Failure{error::access_denied};
  // A name that differs only in case is found as the file itself: DOS sees no change.
  if (target->exists && target->host == source->host) return {};
  std::uint64_t replaced_bytes = 0;
  struct stat target_status {};
  if (target->exists || lstat(target->host.c_str(), &target_status) == 0) {
    if (existing == ExistingTarget::refuse) return Failure{error::access_denied};
    if (S_ISDIR(source_status.st_mode)) {
      // A directory cannot take a file's place in one step.
      DOS_TRY(delete_file(machine, to));
    } else {
      // The checks of a delete; then the host's rename puts the file in the target's place in
      // one step, so that a kill on the way leaves one of the two files there, never neither.
      const Result<struct stat> deletable = check_deletable(target->host);
      DOS_TRY(deletable);
      if (S_ISREG(deletable->st_mode)) {
        replaced_bytes = static_cast<std::uint64_t>(deletable->st_size);
      }
    }
  }
  if (std::rename(source->host.c_str(), target->host.c_str()) != 0) return host_status_of(false);
  machine.host_index().entry_renamed(source->host, target->host);
  if (replaced_bytes > 0) {
    if (auto use = drive_use_of(machine, target->drive)) use->shrank(replaced_bytes);
  }
  return {};
}

Status rename_to_new(const Machine& machine, const ResolvedPath& from, const ResolvedPath& to) {
  if (from.drive != to.drive) return Failure{error::not_same_device};
  if (from.device != Device::none || to.device != Device::none || to.exists) {
    return Failure{error::access_denied};
  }
  // The host refuses a taken name in the rename itself; a file system that cannot is asked
  // first.
  if (renameat2(AT_FDCWD, from.host.c_str(), AT_FDCWD, to.host.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return Failure{error::access_denied};
    if (errno != EINVAL && errno != ENOSYS) return host_status_of(false);
    struct stat taken {};
    if (lstat(to.host.c_str(), &taken) == 0) return Failure{error::access_denied};
    if (std::rename(from.host.c_str(), to.host.c_str()) != 0) return host_status_of(false);
  }
  machine.host_index().entry_renamed(from.host, to.host);
  return {};
}

Status make_directory(const Machine& machine, std::string_view dos_path) {
  if (Status fits = check_directory_length(machine, dos_path); !fits) return fits;
  Result<ResolvedPath> resolved = resolve_path(machine, dos_path);
  DOS_TRY(resolved);
  if (resolved->device != Device::none || resolved->exists) return Failure{error::access_denied};
  if (mkdir(resolved->host.c_str(), 0777) != 0) return host_status_of(false);
  machine.host_index().entry_added(resolved->host);
  return {};
}

Status remove_directory(const Machine& machine, std::string_view dos_path) {
  Result<FoldedPath> folded = fold_dos_path(machine, dos_path);
  DOS_TRY(folded);
  Result<ResolvedPath> resolved = resolve_path(machine, dos_path);
  DOS_TRY(resolved);
  if (resolved->device != Device::none || !resolved->exists) return Failure{error::path_not_found};
  if (folded->names.empty()) return Failure{error::access_denied};  // the root
  const std::optional<struct stat> status = host_status(resolved->host);
  if (!status || !S_ISDIR(status->st_mode)) return Failure{error::path_not_found};
  if (resolved->dos == current_directory(machine, resolved->drive)) {
    return Failure{error::current_directory};
  }
  if (rmdir(resolved->host.c_str()) != 0) return host_status_of(false);
  machine.host_index().entry_removed(resolved->host);
  return {};
}

Status change_directory(const Machine& machine, std::string_view dos_path) {
  Result<PathParts> parts = split_dos_path(dos_path);
  DOS_TRY(parts);
  if (Status fits = check_directory_length(machine, dos_path); !fits) return fits;
  Result<ResolvedPath> resolved = resolve_path(machine, dos_path);
  DOS_TRY(resolved);
  if (resolved->device != Device::none || !resolved->exists) return Failure{error::path_not_found};
  const std::optional<struct stat> status = host_status(resolved->host);
  if (!status || !S_ISDIR(status->st_mode)) return Failure{error::path_not_found};
  const char drive = resolved->drive;
  const std::string directory = resolved->dos.substr(2);  // "\QV" without "C:"
  return machine.update_state([&](MachineState& state) {
    state.current_directories[drive] = directory;
    if (parts->drive != 0) state.current_drive = drive;
  });
}

Status set_current_drive(const Machine& machine, char drive) {
  const Drive* found = machine.drive(drive);
  if (found == nullptr) return Failure{error::invalid_drive};
  if (!machine.disk_root(found->letter)) return Failure{error::drive_not_ready};
  const char letter = found->letter;
  return machine.update_state([&](MachineState& state) { state.current_drive = letter; });
}

Result<std::uint8_t> file_attributes(const Machine& machine, std::string_view dos_path) {
  Result<ResolvedPath> resolved = resolve_path(machine, dos_path);
  DOS_TRY(resolved);
  if (resolved->device != Device::none) return std::uint8_t{0};
  const std::optional<struct stat> status = host_status(resolved->host);
  if (!status) return Failure{error::file_not_found};
  if (S_ISDIR(status->st_mode)) return attribute::directory;
  return static_cast<std::uint8_t>(attribute::archive |
                                   (is_read_only(*status) ? attribute::read_only : 0));
}

namespace {

// Which host file an existing DOS file name leads to; none for a missing file, a directory or
// a device.
std::optional<std::pair<dev_t, ino_t>> file_identity(const Machine& machine,
                                                     std::string_view dos_path) {
  Result<ResolvedPath> resolved = resolve_path(machine, dos_path);
  if (!resolved || resolved->device != Device::none || !resolved->exists) return std::nullopt;
  struct stat status {};
  if (stat(resolved->host.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return std::pair{status.st_dev, status.st_ino};
}

}  // namespace

bool same_file(const Machine& machine, std::string_view first, std::string_view second) {
  const auto first_identity = file_identity(machine, first);
  return first_identity && first_identity == file_identity(machine, second);
}

Result<std::int32_t> free_space(const Machine& machine, int drive_number) {
  if (drive_number < 0 || drive_number > 26) return Failure{error::invalid_drive};
  const char letter =
      drive_number == 0 ? machine.current_drive() : static_cast<char>('A' + drive_number - 1);
  Result<std::filesystem::path> root = canonical_disk_root(machine, letter);
  DOS_TRY(root);
  std::uint64_t free_bytes = 0;
  if (const auto capacity = machine.drive(letter)->capacity_bytes) {
    const std::uint64_t used = machine.host_index().drive_use(*root)->recount();
    free_bytes = *capacity > used ? *capacity - used : 0;
  } else {
    struct statvfs file_system {};
    if (statvfs(root->c_str(), &file_system) != 0) return Failure{error_from_errno(errno)};
    free_bytes = static_cast<std::uint64_t>(file_system.f_bavail) * file_system.f_frsize;
  }
  return static_cast<std::int32_t>(
      std::min<std::uint64_t>(free_bytes, static_cast<std::uint64_t>(largest_free_space)));
}

}  // namespace dos

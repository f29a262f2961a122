#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "dos/machine.h"
#include "dos/path.h"
#include "dos/result.h"

namespace dos {

class DriveUse;

// DOS access modes of the open call.
enum class Access { read = 0, write = 1, read_write = 2 };

// An open DOS file or device. Closes itself when dropped.
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool is_open() const;
  // Bytes read, 0 at the end; error 100 on a read fault, 103 when not open, 161 from a serial
  // port or the clock, which have nothing attached.
  Result<std::size_t> read(std::span<std::byte> buffer);
  // Bytes written; fewer than asked when the drive is full; error 101 on a write fault, 160
  // to a printer, a serial port or the clock, which have nothing attached.
  Result<std::size_t> write(std::span<const std::byte> bytes);
  enum class Origin { start, current, end };
  Result<std::uint32_t> seek(std::int64_t offset, Origin origin);
  Result<std::uint32_t> size() const;
  Status close();

 private:
  friend struct FileOpener;
  int descriptor_ = -1;
  enum class Kind { closed, host, nul, con, printer, serial, clock } kind_ = Kind::closed;
  std::optional<std::uint64_t> capacity_bytes_;  // the drive's capacity, if any
  std::shared_ptr<DriveUse> drive_use_;          // with a capacity: what the drive holds
  std::shared_ptr<HostIndex> host_index_;        // told of the names that the file's end changes
  bool unnamed_ = false;  // no name on the host yet: its bytes go when it is closed
};

// Opens an existing file. A file without the owner write bit refuses write access (error 5),
// whoever runs the program. A directory is error 5, a missing file 2, a missing directory 3.
Result<File> open_file(const Machine& machine, std::string_view dos_path, Access access);
// Creates a file (upper-case name), or empties an existing one unless it is read-only.
Result<File> create_file(const Machine& machine, std::string_view dos_path);

// The same for a name that resolve_path found missing, without resolving it again: for a
// program that writes many files into one directory it has resolved. A name taken since is
// refused (error 80), never emptied.
Result<File> create_new_file(const Machine& machine, const ResolvedPath& missing);

// A new file for the name MISSING (as resolve_path found it) that has no name on the host
// until name_unnamed_file gives it that one: a failure or a kill while it is written leaves
// nothing behind, and nobody sees it half written. Error 1 where the host cannot make such a
// file; the caller then writes under a temporary name.
Result<File> create_unnamed_file(const Machine& machine, const ResolvedPath& missing);
// Gives the open unnamed FILE the name MISSING it was made for, in one step of the host; a
// name taken since is refused (error 5) and left as it is.
Status name_unnamed_file(File& file, const ResolvedPath& missing);

Status delete_file(const Machine& machine, std::string_view dos_path);
// What a rename does with a file already in its target's place.
enum class ExistingTarget { refuse, replace };
// Renames FROM to TO on one drive. With ExistingTarget::replace a file in TO's place (not a
// directory, not read-only) gives way, but only once every other check has passed, so that a
// rename refused for another reason leaves it; a file takes its place in one step of the host,
// so that a kill leaves the old file or the new one there.
Status rename_file(const Machine& machine, std::string_view from, std::string_view to,
                   ExistingTarget existing = ExistingTarget::refuse);
// Renames the file FROM to the name TO of the same directory, both as resolve_path found them
// (TO missing), without resolving them again. A name taken since is refused (error 5), in the
// one step of the host that renames.
Status rename_to_new(const Machine& machine, const ResolvedPath& from, const ResolvedPath& to);
Status make_directory(const Machine& machine, std::string_view dos_path);
Status remove_directory(const Machine& machine, std::string_view dos_path);
// Changes the current directory of the path's drive; a drive letter also makes that drive current.
Status change_directory(const Machine& machine, std::string_view dos_path);
Status set_current_drive(const Machine& machine, char drive);

// DOS attributes of a file or directory (see search.h); error as for open.
Result<std::uint8_t> file_attributes(const Machine& machine, std::string_view dos_path);
// Whether two DOS names lead to one existing plain file (links followed, names compared by the
// host file they reach); false for a missing file, a directory or a device.
bool same_file(const Machine& machine, std::string_view first, std::string_view second);

// Free bytes on drive NUMBER (0 = the current drive, 1 = A, 3 = C), clamped to 2147483647.
// Errors: 15 invalid drive, 152 an empty floppy drive.
Result<std::int32_t> free_space(const Machine& machine, int drive_number);

}  // namespace dos

#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dos {

// Looks at the host directories that hold a drive's disk, the way DOS sees them.

// The bytes held by the files of a drive with a capacity. The drive is walked once, when it is
// first asked; the process's own writes, truncations and deletes keep the count true after.
// Changes that pass by the count (another program's, a host rename over a file) are why a
// write that the count would cut short, and every question of free space, walk it again; the
// count is forgotten when a program that the process started has ended.
class DriveUse {
 public:
  explicit DriveUse(std::filesystem::path root) : root_(std::move(root)) {}
  std::uint64_t bytes();
  std::uint64_t recount();  // walks the drive again
  void grew(std::uint64_t bytes);
  void shrank(std::uint64_t bytes);
  void forget();

 private:
  std::mutex mutex_;
  std::filesystem::path root_;  // canonical
  std::optional<std::uint64_t> bytes_;
};

// What one process knows of the host directories of its drives, so that a lookup costs the
// same in a directory of twenty names and of twenty thousand. A directory's names are read
// once; the process's own changes are written into the index, and the directory's change and
// modification times tell it when another program has changed the directory since (one that
// changes it within the same tick of the host's clock as this process can go unseen until the
// next change; file systems with fine timestamps make that tick very short). One index belongs
// to a Machine and its copies.
class HostIndex {
 public:
  // A host entry found for a DOS name, with what lstat(2) told of it when it was found.
  struct Found {
    std::string name;
    struct stat status {};
  };
  // The host entry in DIRECTORY that stands for the DOS name NAME: the exact name if it is
  // there, else the least entry equal to it without regard to case. Names beginning with "."
  // are never found. DIRECTORY_STATUS, when given, is what stat(2) has just told of DIRECTORY:
  // a caller that found the directory has looked at it already.
  std::optional<Found> find_host_entry(const std::filesystem::path& directory,
                                       std::string_view name,
                                       const struct stat* directory_status = nullptr);
  // The process has made, or removed, the host entry PATH (a hidden name too: the directory's
  // times still change).
  void entry_added(const std::filesystem::path& path);
  void entry_removed(const std::filesystem::path& path);
  // The process has renamed the host entry FROM to TO.
  void entry_renamed(const std::filesystem::path& from, const std::filesystem::path& to);

  // The canonical form of a disk's host directory, worked out once.
  std::optional<std::filesystem::path> canonical_root(const std::filesystem::path& root);
  // The count of the drive whose canonical root is ROOT.
  std::shared_ptr<DriveUse> drive_use(const std::filesystem::path& root);
  // After another program has run, which may have written to any drive.
  void forget_drive_use();
  // True the first time it is asked for DIRECTORY: work that a process does once per directory.
  bool first_visit(const std::filesystem::path& directory);

  // How many times a directory has been read whole: what the index is there to keep down.
  std::size_t directory_reads() const { return directory_reads_; }

 private:
  // What tells a directory changed by someone else.
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    timespec modified{};
    bool operator==(const Stamp& other) const;
  };
  struct Names {
    Stamp stamp;
    // By upper-case name, every host name that it stands for.
    std::unordered_map<std::string, std::set<std::string>> by_name;
  };
  static std::optional<Stamp> stamp_of(const std::filesystem::path& directory,
                                       const struct stat* status = nullptr);
  Names* indexed(const std::filesystem::path& directory, const struct stat* status);
  Names* read_names(const std::filesystem::path& directory);
  void changed(const std::filesystem::path& path, bool added);
  // The index of DIRECTORY with its times taken anew after the process's own change; none
  // when it has no index (or is gone).
  Names* restamped(const std::filesystem::path& directory);
  // Writes the process's own change of the entry PATH into the index NAMES of its directory.
  static void note(Names& names, const std::filesystem::path& path, bool added);

  std::mutex mutex_;
  std::unordered_map<std::string, Names> directories_;
  std::map<std::filesystem::path, std::filesystem::path> roots_;
  std::map<std::filesystem::path, std::shared_ptr<DriveUse>> uses_;
  std::set<std::filesystem::path> visited_;
  std::size_t directory_reads_ = 0;
};

// Whether PATH, with every link in it followed, stays inside the directory ROOT (canonical).
bool stays_inside(const std::filesystem::path& root, const std::filesystem::path& path);
// The same for a PATH that is canonical already: a comparison of names, no look at the disk.
bool is_within(const std::filesystem::path& root, const std::filesystem::path& path);

// Bytes held by the files under ROOT, which a drive's capacity is measured against.
std::uint64_t bytes_used(const std::filesystem::path& root);

}  // namespace dos

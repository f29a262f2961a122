#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mkdist {

// One file or folder of a disk, under the DOS path of its place ("QV\PE.EXE", upper case).
struct DiskFile {
  std::string written_name;  // the last name as it stands on the disk, for the 8.3 check
  bool directory = false;
  // For a file that is a ZIP archive: its entries' names, "/" between directories.
  std::optional<std::vector<std::string>> archive_entries;
};

struct DiskImage {
  std::string folder;                // "disk1"
  std::optional<std::string> label;  // the first line of .label; none without one
  std::map<std::string, DiskFile> files;
};

// A distribution as the checker sees it: its disks in order, and the file reads that the
// installer makes. The reads go through the DOS machine, so that names and text lines are
// taken exactly as the installer takes them.
class DistributionImage {
 public:
  DistributionImage() = default;
  DistributionImage(const DistributionImage&) = delete;
  DistributionImage& operator=(const DistributionImage&) = delete;
  virtual ~DistributionImage() = default;

  virtual const std::vector<DiskImage>& disks() const = 0;
  // The lines of DOS_PATH (from the root) on disk DISK as the installer reads a text file;
  // none when it cannot be opened.
  virtual std::optional<std::vector<std::string>> text_lines(std::size_t disk,
                                                             std::string_view dos_path) const = 0;
  // The bytes of the file; none when it cannot be opened.
  virtual std::optional<std::string> bytes(std::size_t disk, std::string_view dos_path) const = 0;
};

// Reads the distribution in FOLDER: its subfolders disk1, disk2, ... in number order.
// None when FOLDER holds no disk.
std::unique_ptr<DistributionImage> read_distribution(const std::filesystem::path& folder);

}  // namespace mkdist

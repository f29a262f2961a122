#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/machine.h"

namespace mkdist {

// One file or directory of a disk, under the DOS path of its place ("QV\PE.EXE", upper case).
struct DiskFile {
  std::string written_name;  // the last name as it stands on the disk, for the 8.3 check
  bool directory = false;
  std::uint64_t size = 0;  // bytes of a file
  // For a file named as a ZIP archive (.DVN, .ZIP): its entries' names, "/" between
  // directories; none when it cannot be read as one.
  std::optional<std::vector<std::string>> archive_entries;
};

struct DiskImage {
  std::string folder;                       // "disk1"
  std::optional<std::string> label_line;    // the first line of .label as written
  std::optional<std::string> volume_label;  // the label as DOS reports it
  std::optional<std::string> medium_line;   // the first line of .size: the medium it was built for
  std::map<std::string, DiskFile> files;
};

// A distribution as the checker sees it: its disks in order, each in drive A of a DOS machine
// of its own, so that names are found and text lines are read exactly as the installer finds
// and reads them. DOS paths are given from the root of the disk, without a drive ("QV\A.EXE").
class DistributionImage {
 public:
  // Reads FOLDER: its subfolders disk1, disk2, ... in number order. None when FOLDER cannot
  // be read or holds no disk.
  static std::optional<DistributionImage> read(const std::filesystem::path& folder);

  const std::vector<DiskImage>& disks() const { return disks_; }
  // The lines of the file as the installer reads a text file; none when it cannot be opened.
  std::optional<std::vector<std::string>> text_lines(std::size_t disk,
                                                     std::string_view dos_path) const;
  // The bytes of the file; none when it cannot be opened.
  std::optional<std::string> bytes(std::size_t disk, std::string_view dos_path) const;
  bool is_file(std::size_t disk, std::string_view dos_path) const;
  bool is_directory(std::size_t disk, std::string_view dos_path) const;

 private:
  DistributionImage() = default;
  std::vector<DiskImage> disks_;
  std::vector<dos::Machine> machines_;
};

// The lines of the host file FILE as DOS programs read a text file; none when it cannot be read.
std::optional<std::vector<std::string>> read_dos_text_lines(const std::filesystem::path& file);

}  // namespace mkdist

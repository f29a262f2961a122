#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mkdist {

// What a disk holds: the bytes of its data area, given out in allocation units, so that a
// file of one byte takes a whole unit.
struct DiskMedium {
  std::string name;                  // as written: "1.44M", or a byte count
  std::uint64_t capacity_bytes = 0;  // the data area, after boot sector, FATs and root
  std::uint64_t unit_bytes = 1;      // a cluster of the format; 1 for a plain byte count
};

// "360K", "720K", "1.2M", "1.44M", "2.88M" (any case) or a byte count; none for other text.
std::optional<DiskMedium> parse_disk_medium(std::string_view text);

// One file or directory on a disk, as far as its space goes.
struct DiskEntry {
  bool directory = false;
  std::uint64_t size_bytes = 0;
};

// The space that ENTRIES take on MEDIUM: each file in whole units, each directory one unit.
std::uint64_t space_used(const DiskMedium& medium, const std::vector<DiskEntry>& entries);

// Why USED bytes do not fit MEDIUM, naming by how much; none when they fit.
std::optional<std::string> overfill(const DiskMedium& medium, std::uint64_t used);

// The folder's own files that record the medium a disk was built for; DOS never sees them.
inline constexpr std::string_view medium_file_name = ".size";

}  // namespace mkdist

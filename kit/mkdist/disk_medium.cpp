#include "kit/mkdist/disk_medium.h"

#include <array>
#include <charconv>

#include "dos/dos_names.h"

namespace mkdist {

namespace {

// The standard floppy formats. The data area is the sectors left after the boot sector, both
// FATs and the root directory.
struct Format {
  std::string_view name;
  std::uint64_t data_sectors;
  std::uint64_t sectors_per_cluster;
};
constexpr std::uint64_t sector_bytes = 512;
constexpr std::array<Format, 5> formats = {
    Format{"360K", 720 - 1 - 2 * 2 - 7, 2},
    Format{"720K", 1440 - 1 - 2 * 3 - 7, 2},
    Format{"1.2M", 2400 - 1 - 2 * 7 - 14, 1},
    Format{"1.44M", 2880 - 1 - 2 * 9 - 14, 1},
    Format{"2.88M", 5760 - 1 - 2 * 9 - 15, 2},
};

}  // namespace

std::optional<DiskMedium> parse_disk_medium(std::string_view text) {
  const std::string upper = dos::upper_case(std::string(text));
  for (const Format& format : formats) {
    if (upper == format.name) {
      return DiskMedium{std::string(format.name), format.data_sectors * sector_bytes,
                        format.sectors_per_cluster * sector_bytes};
    }
  }
  std::uint64_t bytes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || bytes == 0) {
    return std::nullopt;
  }
  return DiskMedium{std::string(text), bytes, 1};
}

std::uint64_t space_used(const DiskMedium& medium, const std::vector<DiskEntry>& entries) {
  std::uint64_t used = 0;
  for (const DiskEntry& entry : entries) {
    const std::uint64_t units =
        entry.directory ? 1 : (entry.size_bytes + medium.unit_bytes - 1) / medium.unit_bytes;
    used += units * medium.unit_bytes;
  }
  return used;
}

std::optional<std::string> overfill(const DiskMedium& medium, std::uint64_t used) {
  if (used <= medium.capacity_bytes) return std::nullopt;
  return "the files take " + std::to_string(used) + " bytes, " +
         std::to_string(used - medium.capacity_bytes) + " bytes more than a " + medium.name +
         " disk holds (" + std::to_string(medium.capacity_bytes) + ")";
}

}  // namespace mkdist

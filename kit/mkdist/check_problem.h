#pragma once

#include <compare>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "kit/mkdist/distribution_image.h"

namespace mkdist {

// One thing that would go wrong on the installer's way through a distribution: where it is
// (a disk and a file on it, or a host file), the line (0 for the whole file), and what.
struct Problem {
  static constexpr std::size_t no_disk = static_cast<std::size_t>(-1);
  std::size_t disk = no_disk;  // index into the distribution's disks
  std::string file;            // DOS path on the disk, or a host file when no disk
  int line = 0;
  std::string message;
  auto operator<=>(const Problem&) const = default;
};

// Problems in disk, file and line order, each once: a script that several installations
// pass through reports what is wrong with it only once.
using Problems = std::set<Problem>;

// "disk2 (QVDISK2) DISK2.CMD:3: message"
std::string problem_text(const Problem& problem, const std::vector<DiskImage>& disks);

}  // namespace mkdist

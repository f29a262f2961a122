#pragma once

#include <compare>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "kit/mkdist/distribution_image.h"

namespace mkdist {

// One thing that would go wrong on the installer's way through a distribution: where it is
// (a disk and a file on it, or a host file), the line (0 for the whole file), and what. A
// script line is also named by its command number, as the installer counts its lines: comment
// and blank lines are no commands.
struct Problem {
  static constexpr std::size_t no_disk = static_cast<std::size_t>(-1);
  std::size_t disk = no_disk;  // index into the distribution's disks
  std::string file;            // DOS path on the disk, or a host file when no disk
  int line = 0;
  std::string message;
  int command = 0;  // of a script line; 0 for other files
  auto operator<=>(const Problem&) const = default;
};

// Problems in disk, file and line order, each once: a script that several installations
// pass through reports what is wrong with it only once.
using Problems = std::set<Problem>;

// "disk2 (QVDISK2) DISK2.CMD line 3 (command 2): message"
std::string problem_text(const Problem& problem, const std::vector<DiskImage>& disks);

}  // namespace mkdist

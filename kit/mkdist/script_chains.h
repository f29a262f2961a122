#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "install/control/install_script.h"
#include "kit/mkdist/check_problem.h"
#include "kit/mkdist/distribution_image.h"

namespace mkdist {

// The drives the checker loads scripts for: an installation from A to C. The placeholders
// become these, as the installer puts in the drives that the operator chose.
inline constexpr char checked_source_drive = 'A';
inline constexpr char checked_dest_drive = 'C';

// One command line of a script as the installer loads it, with the file line it came from.
struct LoadedLine {
  int file_line = 0;
  install::ScriptLine fields;
};

// The command lines of the script DOS_PATH on DISK, read and normalised by the installer's own
// rules; none when the installer could not open or read it.
std::optional<std::vector<LoadedLine>> load_script_lines(const DistributionImage& image,
                                                         std::size_t disk,
                                                         std::string_view dos_path);

// Follows each installation the installer can start on the first disk (INSTALL.CMD,
// EMPTYDB.CMD and UPGRADE.CMD) through its scripts and their Load lines, as the installer would
// run them, and adds what would stop it: scripts that do not load or do not fit the heap,
// commands whose files are not on their disk, Load labels that no single disk carries, a
// script that runs out without Quit or Load, an Uncompress line before the archive tool has
// been copied to where the installer runs it from.
void check_script_chains(const DistributionImage& image, Problems& problems);

}  // namespace mkdist

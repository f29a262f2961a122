#pragma once

#include <optional>
#include <string>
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

// One command line of a script as the installer loads it, with the file line it came from and
// its number among the command lines, which is how the installer counts.
struct LoadedLine {
  int file_line = 0;
  int command = 0;
  std::string file_text;  // as the file holds it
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
// placeholders other than %S% and %D%, commands whose files are not on their disk, Copy and
// Uncompress lines into directories that the installation has not made, Execute lines of
// programs that it has not installed, Load labels that no single disk carries, a script that
// runs out without Quit or Load, an Uncompress line before the archive tool has been copied to
// where the installer runs it from, and an installation that ends without the reboot utility
// or the programs that its configuration block runs. Drive C starts empty, and for an upgrade
// as the installation with INSTALL.CMD left it.
void check_script_chains(const DistributionImage& image, Problems& problems);

}  // namespace mkdist

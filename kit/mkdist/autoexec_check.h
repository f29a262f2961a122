#pragma once

#include <string>
#include <vector>

#include "kit/mkdist/check_problem.h"

namespace mkdist {

// Runs the installer's AUTOEXEC.BAT rewrite over LINES (those of a machine's AUTOEXEC.BAT,
// none for a machine without one) for the checked destination drive, and adds every line it
// would write longer than DOS reads of a command line: an extended PATH statement at the line
// it comes from, an added line (the PATH statement or a block line) at line 0. FILE names the
// AUTOEXEC.BAT in the problems.
void check_installed_autoexec(const std::vector<std::string>& lines, const std::string& file,
                              Problems& problems);

}  // namespace mkdist

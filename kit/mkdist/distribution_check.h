#pragma once

#include <optional>

#include "kit/mkdist/check_problem.h"
#include "kit/mkdist/disk_medium.h"
#include "kit/mkdist/distribution_image.h"

namespace mkdist {

// Everything that would go wrong when the installer reads IMAGE: the data files and the
// archive tool and check-applications archive of the first disk, names that are not 8.3,
// labels that no Load line can ask for, names of DOS devices, disks whose files do not fit
// their medium (MEDIUM when given, else the one each disk was built for), and the scripts (see
// check_script_chains).
Problems check_distribution(const DistributionImage& image,
                            const std::optional<DiskMedium>& medium = std::nullopt);

}  // namespace mkdist

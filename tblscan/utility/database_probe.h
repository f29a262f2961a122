#pragma once

#include "dbservices/services.h"

namespace tblscan {

// The exit statuses of the database probe that the check-applications batch runs before the
// scan. Found is not 0 on purpose: a probe that could not be started leaves ERRORLEVEL at 0,
// and that must never read as a database that the scan may pass.
namespace probe_status {
inline constexpr int not_found = 1;
inline constexpr int found = 2;
}  // namespace probe_status

// Whether the database quorvane can be made current and its catalogue counted, as the scan
// needs: the scan alone cannot tell a missing database from one without application tables.
int probe_database(dbservices::DatabaseServices& services);

}  // namespace tblscan

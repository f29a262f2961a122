#pragma once

#include <ostream>

#include "dbrevise/audit.h"
#include "dbservices/services.h"

namespace dbrevise {

// The whole run of dbrevise on started run-time services: makes quorvane current, clears the
// screen, revises the schema, requests the exit audit record and leaves the cursor at the
// start of the bottom row. Returns the exit status: 0 for a completed run, 1 after error_stop.
int run_dbrevise(dbservices::DatabaseServices& services, std::ostream& out, std::ostream& errors,
                 const Clock& clock);

}  // namespace dbrevise

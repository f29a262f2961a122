#pragma once

#include "dbrevise/checked_call.h"
#include "dbservices/services.h"

namespace dbrevise {

// Brings the database to the current schema: the opening lines, the seven column steps and
// the audit_trail step, each making its change only when the catalogue shows it missing.
// Stops at the first failure, after error_stop.
Flow revise_schema(dbservices::DatabaseServices& services);

}  // namespace dbrevise

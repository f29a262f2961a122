#pragma once

#include <string_view>

#include "dbservices/services.h"

namespace tblscan {

// A name of an application table that a site added: C, D or I (either case) as its third
// character and decimal digits as its fourth and fifth. The first two are not looked at.
bool is_application_table_name(std::string_view name);

// The scan of the catalogue of quorvane. Returns the exit status: 1 at the first application
// table (the cursor and the database are left as they are), else the low 8 bits of the
// status of the cursor's close. No status but the close's is examined.
int run_tblscan(dbservices::DatabaseServices& services);

}  // namespace tblscan

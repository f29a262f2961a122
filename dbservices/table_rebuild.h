#pragma once

#include <sqlite3.h>

#include <functional>
#include <string_view>

#include "dbservices/informix_sql.h"
#include "dbservices/statuses.h"

namespace dbservices {

// Called inside a rebuild's transaction, when the new table is complete and not yet committed.
// Only tests give one: they end the program there to show that nothing is lost.
using RebuildObserver = std::function<void(std::string_view table)>;

// Carries out an ALTER TABLE of the Informix dialect in one transaction: SQLite's own ADD
// COLUMN when the new columns go at the end and nothing is modified, else a rebuild of the
// table in the column order asked that keeps its rows, indexes, triggers and the views on it.
// Foreign keys are switched off around a rebuild (outside its transaction) and checked in it.
StatusReport alter_table(sqlite3* database, const AlterRequest& request,
                         const RebuildObserver& observer);

}  // namespace dbservices

#pragma once

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbservices/informix_sql.h"
#include "dbservices/statuses.h"
#include "dbservices/table_layout.h"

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

// A rebuild that an open transaction holds back, so that alterations of one table in a row,
// and an update that only fills the columns they add, come to one copy of the table. Nothing is
// written until it is carried out; a rollback or a closed database drops it with the rest.
struct HeldRebuild {
  std::string table;  // as the schema names it
  RebuildPlan plan;   // the table as the alterations held so far leave it
  std::vector<std::string> added_columns;
};

// alter_table inside an open transaction: REQUEST is checked now, as alter_table checks it,
// and its rebuild joins HELD instead of being carried out. A rebuild held for another table is
// carried out first; an alteration that SQLite's own ADD COLUMN does, with no rebuild of its
// table held, is carried out at once.
StatusReport hold_alteration(sqlite3* database, std::optional<HeldRebuild>& held,
                             const AlterRequest& request, const RebuildObserver& observer);

// Whether FILL (an update of every row that sets columns to constants) can go into the copy
// of HELD: it names the held table, sets only columns the held alterations add, and no trigger
// watches the table. If so the copy takes the values, and the update needs no pass of its own.
bool hold_fill(sqlite3* database, HeldRebuild& held, const ConstantFill& fill);

// Carries out the rebuild that HELD holds, if any, and empties it.
StatusReport carry_out(sqlite3* database, std::optional<HeldRebuild>& held,
                       const RebuildObserver& observer);

}  // namespace dbservices

#pragma once

#include <sqlite3.h>

#include "dbservices/statuses.h"

namespace dbservices {

// Makes the catalogue of the open database: the views systables (tabname, owner, tabid, ncols,
// tabtype) and syscolumns (colname, tabid, colno, coltype, collength) in the connection's
// temporary schema, derived from the SQLite schema at every read and never stored in the file,
// so that any SQLite file is a database. The catalogue has tabid 1 and 2, user tables and
// views 100 on in schema order; names are in lower case as the engine keeps them. A view
// whose columns cannot be read (its table or column was dropped) is left out, and keeps its
// tabid, so that it neither breaks the catalogue nor renumbers the tables after it.
StatusReport install_catalogue(sqlite3* database);

}  // namespace dbservices

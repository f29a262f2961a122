#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "dbservices/database_search.h"

namespace dbsql {

// The tool's whole run: dbsql [--create] [--headings] DATABASE [SCRIPT]. Runs the statements
// of SCRIPT (or of INPUT) against DATABASE through the database services, in the Informix
// dialect, and writes the rows of each select to OUT, values separated by "|". DATABASE is a
// name, found as the programs find it, or else a host file path ("TALLY.DBS"). --create makes a
// missing database: a named one in the current DOS directory. Returns the exit status: 0,
// 1 when a statement or the database fails (reported on ERRORS), 2 for a wrong command line;
// --help writes the usage to OUT and returns 0.
int run_dbsql(const std::vector<std::string>& arguments, std::istream& input, std::ostream& out,
              std::ostream& errors, const dbservices::EnvironmentLookup& environment);

}  // namespace dbsql

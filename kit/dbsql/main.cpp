#include <iostream>

#include "kit/dbsql/dbsql.h"

// dbsql: runs statements of the Informix dialect against a database and prints the rows.
int main(int argument_count, char** arguments) {
  const std::vector<std::string> given(arguments + 1, arguments + argument_count);
  return dbsql::run_dbsql(given, std::cin, std::cout, std::cerr, dbservices::process_environment);
}

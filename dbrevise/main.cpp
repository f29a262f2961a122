#include <iostream>

#include "dbrevise/frame.h"
#include "dbrevise/local_clock.h"
#include "dbservices/run_time.h"

// dbrevise: brings the database quorvane to the current schema, unattended. The command line
// is not read.
int main() {
  const auto services = dbservices::start_run_time();
  return dbrevise::run_dbrevise(*services, std::cout, std::cerr, dbrevise::local_date_time_now);
}

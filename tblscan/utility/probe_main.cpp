#include "dbservices/run_time.h"
#include "tblscan/utility/database_probe.h"

// tblscand: the check-applications utility's database probe. No arguments, no output; exit
// status 2 when the database quorvane can be read, 1 when it cannot.
int main() {
  const auto services = dbservices::start_run_time();
  return tblscan::probe_database(*services);
}

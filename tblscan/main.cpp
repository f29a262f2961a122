#include "dbservices/run_time.h"
#include "tblscan/scan.h"

// tblscan: tells by its exit status whether the database quorvane holds application tables
// that a site added. No arguments, no output.
int main() {
  const auto services = dbservices::start_run_time();
  return tblscan::run_tblscan(*services);
}

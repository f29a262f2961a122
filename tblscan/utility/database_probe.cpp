#include "tblscan/utility/database_probe.h"

#include <cstdint>

namespace tblscan {

int probe_database(dbservices::DatabaseServices& services) {
  services.open_database("quorvane");
  if (services.status_code() != 0) return probe_status::not_found;
  // The scan's own count: when it fails there, the scan examines no row and passes.
  std::int32_t row_count = 0;
  services.select_one_row("select count ( * ) from systables", {}, {&row_count});
  if (services.status_code() != 0) return probe_status::not_found;
  return probe_status::found;
}

}  // namespace tblscan

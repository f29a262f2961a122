#include "dbrevise/checked_call.h"

#include <cstdint>

namespace dbrevise {

bool is_failure(int status) {
  return static_cast<std::int16_t>(status & 0xFFFF) < 0;
}

Flow check(dbservices::DatabaseServices& services, int statement_number) {
  const int status = services.status_code();
  if (!is_failure(status)) return Flow::go_on;
  services.error_stop(module_name, statement_number, status);
  return Flow::stopped;
}

}  // namespace dbrevise

#include "dbrevise/frame.h"

#include "dbrevise/checked_call.h"
#include "dbrevise/revision.h"

namespace dbrevise {

namespace {
constexpr int open_database_number = 16;
constexpr int clear_screen_number = 19;
}  // namespace

int run_dbrevise(dbservices::DatabaseServices& services, std::ostream& out, std::ostream& errors,
                 const Clock& clock) {
  services.open_database("quorvane");
  if (check(services, open_database_number) == Flow::stopped) return 1;
  services.clear_screen();
  if (check(services, clear_screen_number) == Flow::stopped) return 1;
  if (revise_schema(services) == Flow::stopped) return 1;
  // At level 0 the writer stops at its level test: EXITAPP is recorded from level 1 on.
  AuditContext audit{services, out, errors, clock};
  audit_event(audit, 0, "EXITAPP", 0, "DBREVISE", "Exit Program");
  services.end_screen_mode();
  services.place_cursor(24, 0);
  return 0;
}

}  // namespace dbrevise

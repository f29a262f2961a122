/*
 * Chooses between plain lines and terminal control for standard output, then builds the
 * SqliteServices that runs on that choice; plain output keeps the defaults of RunTimeSetup.
 */
#include "dbservices/run_time.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "dbservices/sqlite_services.h"

namespace dbservices {

namespace {

bool output_is_terminal() {
  if (isatty(STDOUT_FILENO) != 1) return false;
  const std::optional<std::string> terminal = process_environment("TERM");
  return terminal && !terminal->empty() && *terminal != "dumb";
}

int terminal_rows() {
  winsize size{};
  // A terminal may answer the size request with 0 rows, which counts as no answer, so 25 is used
  // instead.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
  return 25;
}

}  // namespace

std::unique_ptr<DatabaseServices> start_run_time() {
  RunTimeSetup setup;
  if (output_is_terminal()) {
    setup.screen_kind = ScreenKind::terminal;
    setup.terminal_rows = terminal_rows();
  }
  return std::make_unique<SqliteServices>(std::move(setup));
}

}  // namespace dbservices

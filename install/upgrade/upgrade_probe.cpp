// A small installer program for the tests of the upgrade assessment: it draws the installer's
// screen, runs one entry point on the state that the drive dialogue would leave, and reports
// the outcome on standard output as "script_path=... quit=0|1". It ends on its own screen, so
// that the transcript's exit screen shows the last panel; a halt ends it as it ends the
// installer. With "snap" it reads one key
// before each program it starts, so that the transcript shows the screen the program ran
// under.
//   upgrade_probe assess|check|content|result SOURCE DEST [snap]

#include <cstdio>
#include <string>

#include "install/control/install_state.h"
#include "install/control/screens.h"
#include "install/host/host_start.h"
#include "install/upgrade/application_check.h"
#include "install/upgrade/database_content.h"
#include "install/upgrade/previous_installation.h"
#include "install/upgrade/testing/snapshot_host.h"

namespace {

[[noreturn]] void run_probe(install::Host& host) {
  install::InstallState state;
  host.swap_spawn_init(".", 255, 20, 0);
  state.saved_screen = install::save_screen(host);
  install::init_install_state(state, host);
  state.source_drive = host.parameter(2).empty() ? 'A' : host.parameter(2)[0];
  state.dest_drive = host.parameter(3).empty() ? 'C' : host.parameter(3)[0];
  state.product_title = "Quorvane";
  state.script_path = "INSTALL.CMD";
  install::show_banner(state, host);

  const std::string entry = host.parameter(1);
  std::string outcome;
  if (entry == "assess") {
    install::assess_previous_installation(state, host);
  } else if (entry == "check") {
    install::run_application_check(state, host);
  } else if (entry == "content") {
    state.script_path = install::choose_database_content(state, host);
  } else if (entry == "result") {
    outcome = install::read_application_check_result(state, host) ? "found=1 " : "found=0 ";
  }
  std::printf("%sscript_path=%s quit=%d\n", outcome.c_str(),
              std::string(state.script_path.view()).c_str(), state.quit ? 1 : 0);
  host.end_program(0);
}

}  // namespace

int main(int argc, char** argv) {
  install::HostStart started = install::start_host(argc, argv);
  if (!started.host) return 1;
  if (started.host->parameter(4) == "snap") {
    install::upgrade_testing::SnapshotHost snapshots(*started.host);
    run_probe(snapshots);
  }
  run_probe(*started.host);
}

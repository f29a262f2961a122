// A small installer program for the script engine's tests: it runs the script chain as the
// install sequence does on the machine it is given, then writes the outcome into the upper panel
// and ends without putting the operator's screen back, so that the transcript's last screen shows
// it. Command tail: the source and destination drive letters ("AC"), the debug letter ("-" for
// none) and the first script's path.

#include <string>

#include "install/control/install_state.h"
#include "install/control/screen_save.h"
#include "install/control/screens.h"
#include "install/host/host_start.h"
#include "install/script/script_chain.h"

namespace {

std::string flag(bool value) {
  return value ? "1" : "0";
}

[[noreturn]] void run_probe(install::Host& host) {
  install::InstallState state;
  state.saved_screen = install::save_screen(host);
  install::init_install_state(state, host);
  install::show_banner(state, host);
  const std::string drives = host.parameter(1);
  state.source_drive = drives.size() > 0 ? drives[0] : 'A';
  state.dest_drive = drives.size() > 1 ? drives[1] : 'C';
  const std::string debug = host.parameter(2);
  state.debug_mode = debug.empty() || debug == "-" ? ' ' : debug[0];
  state.script_path = host.parameter(3);
  install::run_script_chain(state, host);
  install::show_upper_panel(state, host);
  host.write_line("   outcome quit " + flag(state.quit) + " incomplete " +
                  flag(state.install_incomplete) + " pending " + flag(state.next_script_pending));
  host.write_line("   path " + std::string(state.script_path.view()) + " dir " +
                  host.current_directory());
  host.end_program(install::exit_status_of(state));
}

}  // namespace

int main(int argc, char** argv) {
  install::HostStart started = install::start_host(argc, argv);
  if (!started.host) return 1;
  run_probe(*started.host);
}

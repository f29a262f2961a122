#include "install/control/halt.h"

#include "install/control/screens.h"

namespace install {

void halt_install(InstallState& state, Host& host, int exit_code, const Text& message) {
  show_upper_panel(state, host);
  host.end_line();
  host.end_line();
  host.write_line(Text("   ") + message);
  host.write_line(Text("   ") + "INSTALL" + " Halting... Press Any Key...");
  state.last_key = static_cast<char>(host.read_key());
  if (host.key_waiting()) state.last_key = static_cast<char>(host.read_key());
  restore_screen(host, state.saved_screen);
  host.end_program(exit_code);
}

}  // namespace install

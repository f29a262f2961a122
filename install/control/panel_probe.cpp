// A small installer program for the screen tests: the title screen and both panels with a line
// in each, the attention tone, then the codes of the keys typed until Esc ("key 0 59" for F1),
// one answer read through read_key_in, a delay, and the end on the operator's screen. With the
// command tail "halt" it ends through the halting routine instead.

#include <string>

#include "install/control/halt.h"
#include "install/control/install_state.h"
#include "install/control/prompts.h"
#include "install/control/screen_save.h"
#include "install/control/screens.h"
#include "install/host/host_start.h"

namespace {

constexpr unsigned closing_delay_ms = 500;

// Writes the codes of the keys read until Esc, both codes of an extended key on one line.
void echo_keys_until_escape(install::Host& host) {
  for (;;) {
    const std::uint8_t code = host.read_key();
    host.write("   key ");
    host.write(std::to_string(code));
    if (code == 0) {
      host.write(" ");
      host.write(std::to_string(host.read_key()));
    }
    host.end_line();
    if (code == install::key::escape) return;
  }
}

[[noreturn]] void run_probe(install::Host& host) {
  install::InstallState state;
  host.swap_spawn_init(".", 255, 20, 0);
  state.saved_screen = install::save_screen(host);
  install::init_install_state(state, host);
  install::show_banner(state, host);
  host.write_line("   Upper panel: type keys, Esc ends.");
  install::show_lower_panel(state, host);
  host.write_line("   Lower panel");
  install::attention_tone(host);
  echo_keys_until_escape(host);
  host.write("   A or B? ");
  host.write(std::to_string(install::read_key_in(host, install::KeySet{'A', 'B', 'a', 'b'})));
  host.end_line();
  host.delay(closing_delay_ms);
  if (host.parameter(1) == "halt") install::halt_install(state, host, 1, "Probe halted");
  install::restore_screen(host, state.saved_screen);
  host.end_program(0);
}

}  // namespace

int main(int argc, char** argv) {
  install::HostStart started = install::start_host(argc, argv);
  if (!started.host) return 1;
  run_probe(*started.host);
}

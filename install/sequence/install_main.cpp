#include "install/sequence/install_main.h"

#include "install/bootcfg/boot_files.h"
#include "install/control/prompts.h"
#include "install/control/screen_save.h"
#include "install/control/screens.h"
#include "install/script/script_chain.h"
#include "install/sequence/closing_prompt.h"
#include "install/sequence/distribution_data.h"
#include "install/sequence/drive_dialogue.h"
#include "install/sequence/resources.h"
#include "install/upgrade/previous_installation.h"

namespace install {

namespace {

// The swapping-spawn kit's settings: swap to the current directory, on every medium it knows.
constexpr const char* swap_directory = ".";
constexpr int all_swap_media = 255;
constexpr int swap_minimum_resident = 20;
constexpr int swap_stack_setting = 0;

void announce_installation(const InstallState& state, Host& host) {
  host.clear_window();
  host.end_line();
  host.end_line();
  host.end_line();
  host.write_line(Text("   ") + state.product_title + " Install Proceeding...");
  host.end_line();
}

// The main sequence up to the end steps; returns early when a phase sets quit.
void install_steps(InstallState& state, Host& host) {
  select_drives_and_options(state, host);
  if (state.quit) return;
  read_distribution_data(state, host);
  show_banner(state, host);
  assess_previous_installation(state, host);
  if (state.quit) return;
  check_resources(state, host, installed_memory_bytes);
  announce_installation(state, host);
  run_script_chain(state, host);
}

}  // namespace

void debug_stop(InstallState& state, Host& host) {
  if (state.debug_mode != 'X') return;
  show_upper_panel(state, host);
  host.write("Continue? (Y/N) ");
  state.last_key = static_cast<char>(read_upper_key_in(host, KeySet{'Y', 'N'}));
  if (state.last_key == 'N') {
    restore_screen(host, state.saved_screen);
    host.end_program(exit_status_of(state));
  }
}

void install_main(Host& host) {
  InstallState state;
  host.swap_spawn_init(swap_directory, all_swap_media, swap_minimum_resident, swap_stack_setting);
  state.saved_screen = save_screen(host);
  init_install_state(state, host);
  show_banner(state, host);

  install_steps(state, host);

  debug_stop(state, host);
  if (!state.install_incomplete) {
    show_upper_panel(state, host);
    configure_boot_files(state, host);
    closing_prompt(state, host, state.reboot_needed ? ClosingForm::reboot : ClosingForm::plain);
  }
  restore_screen(host, state.saved_screen);
  host.end_line();
  host.end_program(exit_status_of(state));
}

}  // namespace install

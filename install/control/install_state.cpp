#include "install/control/install_state.h"

namespace install {

void init_install_state(InstallState& state, Host& host) {
  state.video_segment = screen_segment(host);
  state.quit = false;
  state.install_incomplete = true;
  state.debug_mode = ' ';
  state.reboot_needed = false;
  state.upgrade = false;
  state.product_title = "DVN Install System ";
  state.version_label = "V3.1";
  state.product_detail = Text();
  state.script_path = "INSTALL.CMD";
  state.script_failed = false;
}

int exit_status_of(const InstallState& state) {
  return state.script_failed ? 1 : 0;
}

}  // namespace install

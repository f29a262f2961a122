#include "kit/warmboot/restart.h"

namespace reboot {

void start_afresh(dos::MachineState& state) {
  state.current_drive = 0;
  state.current_directories.clear();
}

void record_restart(dos::MachineState& state) {
  ++state.restarts;
  start_afresh(state);
}

}  // namespace reboot

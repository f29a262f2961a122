// The reboot utility of the DOS machine: records a restart in the machine's state, so that the
// next "command /P" starts it as after a restart.

#include <cstdio>

#include "dos/machine.h"
#include "dos/result.h"
#include "kit/warmboot/restart.h"

int main() {
  const dos::Result<dos::Machine> machine = dos::Machine::from_environment();
  if (!machine) {
    dos::report_failure(machine.failure());
    return 1;
  }
  const dos::Machine& started = *machine;
  const dos::Status recorded = started.update_state(reboot::record_restart);
  if (!recorded) {
    std::fprintf(
        stderr, "%s\n",
        reboot::state_failure_message("restart", started.directory(), recorded.error()).c_str());
    return 1;
  }
  std::printf("%s\r\n", reboot::restart_message.data());
  return 0;
}

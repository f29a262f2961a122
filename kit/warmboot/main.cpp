// The reboot utility of the DOS machine: records a restart in the machine's state, so that the
// next "command /P" starts it as after a restart.

#include <cstdio>
#include <variant>

#include "dos/machine.h"
#include "kit/warmboot/restart.h"

int main() {
  std::variant<dos::Machine, dos::ConfigError> machine = dos::Machine::from_environment();
  if (auto* error = std::get_if<dos::ConfigError>(&machine)) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
    return 1;
  }
  const dos::Machine& started = std::get<dos::Machine>(machine);
  const int error = started.update_state(reboot::record_restart);
  if (error != 0) {
    std::fprintf(stderr, "%s\n",
                 reboot::state_failure_message("restart", started.directory(), error).c_str());
    return 1;
  }
  std::printf("%s\r\n", reboot::restart_message.data());
  return 0;
}

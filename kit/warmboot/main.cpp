// The reboot utility of the DOS machine: records a restart in the machine's state, so that the
// next "command /P" starts it as after a restart. In a running PC it restarts the PC at once.
// "warmboot /?" only says so.

#include <cstdio>
#include <string>

#include "dos/machine.h"
#include "dos/program.h"
#include "dos/result.h"
#include "dos/session/session_client.h"
#include "dos/session/session_link.h"
#include "kit/warmboot/restart.h"

namespace {

constexpr std::string_view help =
    "Restarts the DOS machine, as Ctrl+Alt+Del would: the machine's first command interpreter\r\n"
    "starts it again from CONFIG.SYS and AUTOEXEC.BAT.\r\n\r\nWARMBOOT";

}  // namespace

int main(int argc, char** argv) {
  if (dos::asks_for_help(dos::command_tail(argc, argv))) {
    std::printf("%s\r\n", help.data());
    return 0;
  }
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
  std::fflush(stdout);
  if (const std::optional<std::string> session = dos::session::session_path()) {
    const dos::Status restarted = dos::session::request_reboot(*session);
    std::fprintf(stderr, "%s\n", restarted.message().c_str());
    return 1;
  }
  return 0;
}

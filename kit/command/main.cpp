// The command interpreter of the DOS machine: "command /c LINE" runs one command line and ends
// with its exit status, "command" alone is the interactive prompt, "command /p" starts as the
// machine's first interpreter and runs C:\AUTOEXEC.BAT; "/e:n" gives the environment's size
// in bytes. BREAK starts on when the interpreter is started with DOS_BREAK=ON in its
// environment (see switch_commands.cpp).

#include "dos/machine.h"
#include "dos/program.h"
#include "dos/result.h"
#include "kit/command/invocation.h"
#include "kit/command/session.h"

int main(int argc, char** argv) {
  const dos::Result<dos::Machine> machine = dos::Machine::from_environment();
  if (!machine) {
    dos::report_failure(machine.failure());
    return 1;
  }
  return shell::run_session(*machine, shell::parse_invocation(dos::command_tail(argc, argv)));
}

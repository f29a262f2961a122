// The command interpreter of the DOS machine: "command /c LINE" runs one command line,
// "command" alone is the interactive prompt, "command /p" starts as the machine's first
// interpreter and runs C:\AUTOEXEC.BAT.

#include <cstdio>
#include <variant>

#include "dos/machine.h"
#include "dos/program.h"
#include "kit/command/invocation.h"
#include "kit/command/session.h"

int main(int argc, char** argv) {
  std::variant<dos::Machine, dos::ConfigError> machine = dos::Machine::from_environment();
  if (auto* error = std::get_if<dos::ConfigError>(&machine)) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
    return 1;
  }
  return shell::run_session(std::get<dos::Machine>(machine),
                            shell::parse_invocation(dos::command_tail(argc, argv)));
}

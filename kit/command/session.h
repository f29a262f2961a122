#pragma once

#include "dos/machine.h"
#include "kit/command/invocation.h"

namespace shell {

// Runs the interpreter as its invocation asks: a /C command with the process's own standard
// streams, or the interactive prompt on the machine's screen and keyboard. With /P it first
// starts the machine afresh (current drive and directories at their start, a DOS environment
// of COMSPEC alone) and runs C:\AUTOEXEC.BAT. Returns the exit status.
int run_session(const dos::Machine& machine, const Invocation& invocation);

}  // namespace shell

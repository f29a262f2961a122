#pragma once

#include "dos/machine.h"
#include "kit/command/invocation.h"

namespace shell {

// Runs the interpreter as its invocation asks: a /C command with the process's own standard
// streams, or the interactive prompt on the machine's screen and keyboard. With /P it first
// starts the machine afresh (current drive and directories at their start, a DOS environment
// of COMSPEC alone, of the size /E:n gives) and runs C:\AUTOEXEC.BAT. Returns the exit
// status: for /C that of the command line (a program's exit status, or 0 or 1 for an internal
// command).
int run_session(const dos::Machine& machine, const Invocation& invocation);

}  // namespace shell

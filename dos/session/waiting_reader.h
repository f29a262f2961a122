#pragma once

#include <sys/types.h>

namespace dos::session {

// Whether a process of the process group GROUP is blocked reading the pipe whose read end is
// PIPE_DESCRIPTOR here, with nothing left in it to read: a headless session gives a host program a line of the key script only
// when it asks for one, so that a program that never reads its input takes no keys.
bool process_waits_on_pipe(pid_t group, int pipe_descriptor);

}  // namespace dos::session

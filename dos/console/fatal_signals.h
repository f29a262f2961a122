#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string_view>

namespace dos {

// The signals that end a program when it does not catch them: SIGINT, SIGTERM, SIGQUIT and
// SIGHUP. Whichever arrives, what is registered here is done first, then the signal ends the
// program as it would have.

// Gives the terminal on DESCRIPTOR back: RESTORE_SEQUENCE written (the alternate screen left,
// the cursor shown) and MODES set again.
void restore_terminal_on_fatal_signal(int descriptor, const termios& modes,
                                      std::string_view restore_sequence);
void forget_terminal_on_fatal_signal();

// Kills the process group GROUP too (a running PC's programs); 0 for none.
void end_process_group_on_fatal_signal(pid_t group);

// Removes the socket SOCKET_PATH and then its folder FOLDER too (a running PC's); empty texts
// for none.
void remove_socket_on_fatal_signal(std::string_view socket_path, std::string_view folder);

}  // namespace dos

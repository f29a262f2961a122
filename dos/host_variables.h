#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dos {

// The variable through which the programs of a running PC find it: the path of its socket.
inline constexpr const char* session_variable = "DOS_SESSION";

// Whether NAME is one of the variables that the host needs for the machine to run (its
// terminal and its size, its locale and time zone, where the machine and its running PC are,
// the machine's BREAK and VERIFY switches, the checks a test build runs under), as opposed to
// the DOS environment, which DOS programs list and change.
bool is_host_variable(std::string_view name);

// The host variables ("NAME=value") of this process's environment.
std::vector<std::string> host_variables();

// Whether this program runs in a running PC's session.
bool in_running_pc();

}  // namespace dos

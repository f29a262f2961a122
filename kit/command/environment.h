#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The DOS environment is the process environment: SET changes it for the interpreter and for
// every program that it starts afterwards.
std::optional<std::string> environment_value(std::string_view name);
void set_environment_value(std::string_view name, std::string_view value);  // empty: removed
// Every DOS variable as "NAME=value", in the order the environment holds them; the host's
// variables that the machine itself runs on (the terminal's, the locale's, DOS_MACHINE and the
// like) are not DOS's and are left out.
std::vector<std::string> environment_listing();

// The bytes that VARIABLES ("NAME=value") take in a DOS environment block: each with its
// terminating NUL.
std::size_t environment_bytes(const std::vector<std::string>& variables);
// The bytes that VARIABLES take once NAME is set to VALUE (removed, for an empty value).
std::size_t environment_bytes_after(const std::vector<std::string>& variables,
                                    std::string_view name, std::string_view value);

// The environment of a machine that starts: COMSPEC (as given, else C:\COMMAND.COM) and the
// host's variables that the machine runs on; every other variable of the host is removed. In a
// running PC the boot has given the DOS environment, and it is kept.
void start_dos_environment();

// The whole environment, kept so that a restart of the machine can go back to it.
using EnvironmentSnapshot = std::vector<std::string>;
EnvironmentSnapshot take_environment_snapshot();
void restore_environment(const EnvironmentSnapshot& snapshot);

}  // namespace shell

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The DOS environment is the process environment: SET changes it for the interpreter and for
// every program that it starts afterwards.
std::optional<std::string> environment_value(std::string_view name);
void set_environment_value(std::string_view name, std::string_view value);  // empty: removed
// Every variable as "NAME=value", in the order the environment holds them.
std::vector<std::string> environment_listing();

// The whole environment, kept so that a restart of the machine can go back to it.
using EnvironmentSnapshot = std::vector<std::string>;
EnvironmentSnapshot take_environment_snapshot();
void restore_environment(const EnvironmentSnapshot& snapshot);

}  // namespace shell

#include "kit/command/environment.h"

#include <cstdlib>

#include "dos/host_variables.h"

extern char** environ;

namespace shell {

std::optional<std::string> environment_value(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void set_environment_value(std::string_view name, std::string_view value) {
  const std::string variable(name);
  if (value.empty()) {
    unsetenv(variable.c_str());
  } else {
    setenv(variable.c_str(), std::string(value).c_str(), 1);
  }
}

namespace {

constexpr std::string_view default_comspec = "C:\\COMMAND.COM";

// The host's variables that the machine runs on, as opposed to the DOS environment.
bool is_host_variable(std::string_view name) {
  return dos::is_host_variable(name);
}

std::string_view name_of(std::string_view variable) {
  return variable.substr(0, variable.find('='));
}

std::vector<std::string> every_variable() {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    variables.emplace_back(*entry);
  }
  return variables;
}

}  // namespace

std::vector<std::string> environment_listing() {
  std::vector<std::string> variables;
  for (std::string& variable : every_variable()) {
    if (!is_host_variable(name_of(variable))) variables.push_back(std::move(variable));
  }
  return variables;
}

std::size_t environment_bytes(const std::vector<std::string>& variables) {
  std::size_t bytes = 0;
  for (const std::string& variable : variables) bytes += variable.size() + 1;
  return bytes;
}

std::size_t environment_bytes_after(const std::vector<std::string>& variables,
                                    std::string_view name, std::string_view value) {
  std::size_t bytes = 0;
  for (const std::string& variable : variables) {
    if (name_of(variable) != name) bytes += variable.size() + 1;
  }
  if (!value.empty()) bytes += name.size() + 1 + value.size() + 1;
  return bytes;
}

void start_dos_environment() {
  // A running PC's boot has made the environment DOS's already (COMSPEC, CONFIG and the SET
  // statements of CONFIG.SYS): it is the one the machine starts with.
  if (dos::in_running_pc()) {
    if (!environment_value("COMSPEC")) set_environment_value("COMSPEC", default_comspec);
    return;
  }
  const std::string comspec = environment_value("COMSPEC").value_or(std::string(default_comspec));
  for (const std::string& variable : environment_listing()) {
    unsetenv(std::string(name_of(variable)).c_str());
  }
  set_environment_value("COMSPEC", comspec);
}

EnvironmentSnapshot take_environment_snapshot() {
  return every_variable();
}

void restore_environment(const EnvironmentSnapshot& snapshot) {
  for (const std::string& variable : every_variable()) {
    unsetenv(std::string(name_of(variable)).c_str());
  }
  for (const std::string& variable : snapshot) {
    const std::size_t equals = variable.find('=');
    if (equals == std::string::npos) continue;
    setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
  }
}

}  // namespace shell

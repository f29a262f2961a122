#include "kit/command/environment.h"

#include <cstdlib>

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

std::vector<std::string> environment_listing() {
  std::vector<std::string> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    variables.emplace_back(*entry);
  }
  return variables;
}

EnvironmentSnapshot take_environment_snapshot() {
  return environment_listing();
}

void restore_environment(const EnvironmentSnapshot& snapshot) {
  for (const std::string& variable : environment_listing()) {
    unsetenv(variable.substr(0, variable.find('=')).c_str());
  }
  for (const std::string& variable : snapshot) {
    const std::size_t equals = variable.find('=');
    if (equals == std::string::npos) continue;
    setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
  }
}

}  // namespace shell

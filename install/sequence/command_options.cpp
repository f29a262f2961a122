#include "install/sequence/command_options.h"

namespace install {

CommandOptions judge_options(std::span<const Text> parameters) {
  CommandOptions options;
  for (const Text& parameter : parameters) {
    if (parameter.empty() || parameter[0] != '/') continue;
    const Text upper = upper_case(parameter);
    const char kind = upper.length() > 1 ? upper[1] : '\0';
    if (kind == 'U') {
      options.upgrade = true;
    } else if (kind == 'D') {
      if (upper.length() > 2) options.debug_mode = upper[2];
    } else {
      options.invalid = parameter;
      return options;
    }
  }
  return options;
}

std::vector<Text> command_parameters(const Host& host) {
  std::vector<Text> parameters;
  for (int index = 1; index <= host.parameter_count(); ++index) {
    parameters.emplace_back(host.parameter(index));
  }
  return parameters;
}

}  // namespace install

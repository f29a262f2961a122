#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dos/machine.h"
#include "dos/result.h"

namespace dos {

// What a power-on starts: the shell's DOS path, its command tail and the variables it starts
// with ("NAME=value", on top of the host's that the machine itself runs on).
struct BootPlan {
  std::string shell;
  std::string tail;
  std::vector<std::string> environment;
};

// How MACHINE boots. A failure's message is the one line that says why it cannot start.
Result<BootPlan> boot_plan(const Machine& machine);

}  // namespace dos

#include "dos/console/console_device.h"

namespace dos {

std::optional<OperatorInput> KeyScriptDevice::wait_input() {
  if (next_step_ >= steps_.size()) return std::nullopt;
  return steps_[next_step_++];
}

}  // namespace dos

#include "dos/console/host_keys.h"

#include <optional>

namespace dos {

std::string act_on_drive(const Machine& machine, HostCommand command) {
  switch (command.action) {
    case HostAction::swap_disk:
      machine.swap_disk(command.drive);
      break;
    case HostAction::eject_disk:
      machine.eject_disk(command.drive);
      break;
    case HostAction::power_off:
      return {};
  }
  const std::string drive = std::string(1, command.drive) + ": ";
  if (!machine.disk_root(command.drive)) return drive + "empty";
  const std::optional<std::string> label = machine.volume_label(command.drive);
  return drive + (label ? *label : "no label");
}

}  // namespace dos

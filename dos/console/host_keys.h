#pragma once

#include <string>

#include "dos/console/key_script.h"
#include "dos/machine.h"

namespace dos {

// Swaps or ejects the disk that COMMAND names and says what the drive holds now, as the
// terminal's title shows it: "A: QVDISK2", "A: empty", "A: no label". The power key is the
// running PC's: here it does nothing and says nothing.
std::string act_on_drive(const Machine& machine, HostCommand command);

}  // namespace dos

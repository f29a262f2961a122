#pragma once

#include <memory>

#include "dos/console/console_device.h"
#include "dos/result.h"

namespace dos {

// The operator's terminal as the DOS screen and keyboard: ncursesw on the alternate screen,
// CP437 shown as Unicode, the PC colours, keys as BIOS codes, Ctrl-F4 and Ctrl-F3 as the
// host keys that swap and eject the disk of drive A. Error 13, with a message that says why,
// when the terminal cannot be used (smaller than 80x25, or unknown to terminfo).
Result<std::unique_ptr<ConsoleDevice>> open_terminal_device();

}  // namespace dos

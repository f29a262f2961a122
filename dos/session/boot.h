#pragma once

#include <optional>

#include "dos/boot/config_boot.h"
#include "dos/console/console_session.h"
#include "dos/console/screen.h"
#include "dos/machine.h"
#include "dos/result.h"

namespace dos {

// What a power-on starts: the shell's DOS path, its command tail and the variables it starts
// with ("NAME=value", on top of the host's that the machine itself runs on).
using BootPlan = boot::ShellStart;

// Boots MACHINE from its CONFIG.SYS on the session's SCREEN, with the keys of CONSOLE: the
// startup menu, the boot's messages and its question for a missing interpreter are shown
// there. None when the keys end before the boot has its answers (the power key, the end of a
// key script); a failure's message is the one line that says why the machine cannot start.
Result<std::optional<BootPlan>> boot_plan(const Machine& machine, Screen& screen,
                                          ConsoleSession& console);

}  // namespace dos

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dos/boot/boot_screen.h"
#include "dos/machine.h"
#include "dos/result.h"

namespace dos::boot {

// What a boot starts: the shell's DOS path, its command tail and the variables it starts with
// ("NAME=value").
struct ShellStart {
  std::string shell;
  std::string tail;
  std::vector<std::string> environment;
};

// Boots MACHINE as DOS does before its shell starts: reads C:\CONFIG.SYS (none: DOS's
// defaults), shows its startup menu and takes the answer, shows what the boot could not use,
// asks for the interpreter while the one named is missing, and records FILES= for the
// machine's programs. BREAK= reaches the shell as DOS_BREAK. None when the keys ended before
// the boot had its answers; a failure when the machine's state cannot be written.
Result<std::optional<ShellStart>> boot_from_config_sys(const Machine& machine, BootScreen& screen);

}  // namespace dos::boot

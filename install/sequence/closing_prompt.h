#pragma once

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// Whether the closing prompt offers to reboot (after modified boot files) or only waits.
enum class ClosingForm { plain, reboot };

// Asks the operator to take the floppy out of the source drive and waits for Enter or Esc,
// again after Enter while a labelled disk is still there. Esc sets install_incomplete. In its
// reboot form the panel is cleared at each pass and, unless Esc ended it, the reboot utility of
// the destination runs through COMSPEC; its outcome is not looked at.
void closing_prompt(InstallState& state, Host& host, ClosingForm form);

// The command tail that runs the reboot utility of the installation on DEST_DRIVE.
Text reboot_command_tail(char dest_drive);

}  // namespace install

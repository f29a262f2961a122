#pragma once

#include <cstdint>

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// The drive dialogue (source A or B, destination C to Z, confirmation), repeated on N; then
// the command-line options, the script to run and the directories for PATH. Esc sets quit and
// returns before the options are judged; an invalid option ends the program through the
// halting routine, so it is reported only once the dialogue has been answered.
void select_drives_and_options(InstallState& state, Host& host);

// The drive from an answer KEY, upper case: a letter as it is; Esc reports the cancellation and
// sets quit (and is returned as it is).
char check_drive_answer(InstallState& state, Host& host, std::uint8_t key);
// Shows the answer KEY after its prompt (nothing for Esc) and leaves an empty line under it.
void echo_drive_answer(Host& host, std::uint8_t key);

// The script a drive dialogue presets: UPGRADE.CMD with /U, else INSTALL.CMD, in the root of
// the source drive.
Text preset_script_path(char source_drive, bool upgrade);

}  // namespace install

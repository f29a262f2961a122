#pragma once

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// The inverse of the distribution disks' rotation applied to every byte of LINE, nothing else.
Text unscramble_line(const Text& line);

// Reads DVN.DAT, CUST.DAT and VERS.DAT from the root of the source drive into the product
// title and detail, the customer lines and the version label. A file that cannot be opened
// ends the program through the halting routine; lines a file lacks read as empty texts.
void read_distribution_data(InstallState& state, Host& host);

}  // namespace install

#pragma once

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// Asks whether a fresh installation gets the empty or the sample database and returns the
// script that installs it: <s>:\EMPTYDB.CMD or <s>:\INSTALL.CMD. There is no way out of it.
Text choose_database_content(InstallState& state, Host& host);

}  // namespace install

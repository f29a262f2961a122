#pragma once

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// The screens that refuse an upgrade for its database environment. Each sets quit.

// DBPATH or INFORMIXDIR is not set: what they are for, which are missing, how to set them.
void show_environment_help(InstallState& state, Host& host, const Text& dbpath,
                           const Text& informixdir);
// DBPATH (upper-cased) has no form that names a drive.
void show_unrecognizable_dbpath(InstallState& state, Host& host, const Text& upper_dbpath);
// DBPATH (upper-cased) points at a drive other than the destination.
void show_dbpath_drive_mismatch(InstallState& state, Host& host, const Text& upper_dbpath);

}  // namespace install

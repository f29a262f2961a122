#pragma once

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// Before an upgrade: unpacks the check-applications utility into <d>:\QV, runs its batch with
// the destination drive current, reads its result and, when the database holds applications
// that a site added, asks whether to quit or continue. Leaves script_path at <s>:\UPGRADE.CMD
// or sets quit, and removes the utility's files. A failure to unpack, to run or to read the
// result ends the installer through halt_install.
void run_application_check(InstallState& state, Host& host);

// Whether the result file <d>:\QV\TBLSCAN.DAT reports applications that a site added: its
// first line is anything but OK (case and surrounding blanks aside). Halts when it cannot be
// opened.
bool read_application_check_result(InstallState& state, Host& host);

// Deletes the files matching PATTERN in <d>:\QV through the command interpreter, its output
// discarded; the outcome is not examined.
void delete_check_files(const InstallState& state, Host& host, const Text& pattern);

// Whether the first line of a result file lets the upgrade pass without a question.
bool is_check_passed(const Text& first_line);

}  // namespace install

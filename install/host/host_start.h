#pragma once

#include <memory>
#include <string>

#include "install/host/host.h"

namespace install {

// The host of a running installer program: the DOS machine of DOS_MACHINE with its console
// and the program's command line; or, when it cannot start, the reason, which has been
// written to the standard error stream already.
struct HostStart {
  std::unique_ptr<Host> host;
  std::string error;
};
HostStart start_host(int argc, char** argv);

}  // namespace install

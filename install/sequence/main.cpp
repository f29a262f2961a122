// The installer program: starts the host on the DOS machine and hands over to the main
// sequence. A host that cannot start has said why on the standard error stream.

#include "install/host/host_start.h"
#include "install/sequence/install_main.h"

int main(int argc, char** argv) {
  install::HostStart started = install::start_host(argc, argv);
  if (!started.host) return 1;
  install::install_main(*started.host);
}

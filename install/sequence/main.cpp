// The installer program: starts the host on the DOS machine and hands over to the main
// sequence. A host that cannot start has said why on the standard error stream.

#include <cstdio>
#include <string_view>

#include "install/host/host_start.h"
#include "install/sequence/install_main.h"

namespace {

// For whoever starts the installer from a host shell to see how it is run; DOS has no such
// option, so the machine is never touched for it.
constexpr std::string_view host_help =
    "usage: install [/U] [/Dx]\n"
    "\n"
    "The installer is a DOS program: it runs on the DOS machine that DOS_MACHINE names (a host\n"
    "folder with its machine.ini; unset, the current folder), from the first disk of the\n"
    "distribution in drive A or B, with COMSPEC naming the machine's command interpreter:\n"
    "\n"
    "  DOS_MACHINE=$PWD/machine COMSPEC='C:\\COMMAND.COM' install\n"
    "\n"
    "DOS options: /U presets the upgrade script; /D with a letter sets the debug letter\n"
    "(/DX lists each script and stops before the boot files).\n"
    "Headless: DOS_KEYS gives the keys to read, DOS_TRANSCRIPT a file for the run's transcript.\n";

bool asks_for_help(int argc, char** argv) {
  if (argc != 2) return false;
  const std::string_view argument = argv[1];
  return argument == "--help" || argument == "-h";
}

}  // namespace

int main(int argc, char** argv) {
  if (asks_for_help(argc, argv)) {
    std::fwrite(host_help.data(), 1, host_help.size(), stdout);
    return 0;
  }
  install::HostStart started = install::start_host(argc, argv);
  if (!started.host) return 1;
  install::install_main(*started.host);
}

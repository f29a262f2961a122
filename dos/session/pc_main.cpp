// The power switch of a DOS machine: pc [MACHINE_FOLDER] powers the machine on in this
// terminal (or headless, with DOS_KEYS) and runs it until it is powered off.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dos/console/console_io.h"
#include "dos/machine.h"
#include "dos/session/running_pc.h"

namespace {

int refuse(const std::string& reason) {
  std::fprintf(stderr, "pc: %s\n", reason.c_str());
  return 1;
}

std::filesystem::path machine_folder(int argc, char** argv) {
  if (argc > 1) return argv[1];
  const char* folder = std::getenv("DOS_MACHINE");
  if (folder != nullptr && *folder != '\0') return folder;
  return std::filesystem::current_path();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) return refuse("usage: pc [MACHINE_FOLDER]");
  const std::filesystem::path folder = machine_folder(argc, argv);
  const dos::Result<dos::Machine> machine = dos::Machine::open(folder);
  if (!machine) return refuse(machine.message());
  if (machine->settings().drives.empty()) {
    return refuse("the machine in " + folder.string() + " has no drives (see its machine.ini)");
  }
  dos::Result<std::unique_ptr<std::ostream>> transcript = dos::open_transcript();
  if (!transcript) return refuse(transcript.message());
  dos::Result<std::unique_ptr<dos::ConsoleDevice>> device = dos::open_device();
  if (!device) return refuse(device.message());
  dos::session::RunningPc pc(*machine, std::move(*device), transcript->get());
  const dos::Result<int> status = pc.run();
  if (!status) return refuse(status.message());
  return *status;
}

// A small DOS program for the tests of the FILES= limit: it creates files C:\OPENED.n, keeping
// each open, until an open fails, and says how many it opened and the error that stopped it.
// With a number as its tail it stops after that many instead.

#include <cstdio>
#include <string>
#include <vector>

#include "dos/files.h"
#include "dos/machine.h"
#include "dos/program.h"

int main(int argc, char** argv) {
  dos::Result<dos::Machine> machine = dos::Machine::from_environment();
  if (!machine) {
    std::fprintf(stderr, "%s\n", machine.message().c_str());
    return 1;
  }
  const std::string tail = dos::command_tail(argc, argv);
  const unsigned most = tail.empty() ? 1000U : static_cast<unsigned>(std::stoul(tail));
  std::vector<dos::File> files;
  int error = 0;
  while (files.size() < most && error == 0) {
    dos::Result<dos::File> file =
        dos::create_file(*machine, "C:\\OPENED." + std::to_string(files.size()));
    if (file) {
      files.push_back(std::move(*file));
    } else {
      error = file.error();
    }
  }
  std::printf("opened %zu files, then DOS error %d\n", files.size(), error);
  return 0;
}

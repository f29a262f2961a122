// Times DOS path lookups by depth: resolve_path of a file under 8, 16 and 32 directories
// (32 one-letter directories fill a directory part of 64 characters), one MD and one DIR of the
// built interpreter in a current directory that deep, and a batch file of MD and CD pairs that
// goes deeper with each pair. A lookup should cost about the same per directory however deep it
// already is, so the 32/8 ratio should stay near 4.
// Not a test: run it by hand on a Release build, as
//   bin/path_depth_bench [pairs] [bin dir] [depth of the MD and DIR]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/files.h"
#include "dos/path.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int lookups = 2000;
constexpr int repetitions = 5;

// "C:\A\A\...\A" with DEPTH directories, made on the host of MACHINE (as "c/A/A/.../A") with
// FILE0.TXT to FILE19.TXT in it.
struct DeepDirectory {
  std::string dos;
  std::string host;
};
DeepDirectory deep_directory(const dos::test_support::TemporaryMachine& machine, int depth) {
  DeepDirectory directory{"C:", "c"};
  for (int level = 0; level < depth; ++level) {
    directory.host += "/A";
    directory.dos += "\\A";
  }
  std::filesystem::create_directories(machine.path(directory.host));
  for (int file = 0; file < 20; ++file) {
    machine.write_file(directory.host + "/FILE" + std::to_string(file) + ".TXT", "x");
  }
  return directory;
}

// Microseconds per lookup of PATH, the quickest of the repetitions.
double lookup_microseconds(const dos::Machine& machine, const std::string& path) {
  double best = 1e300;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    const Clock::time_point start = Clock::now();
    for (int lookup = 0; lookup < lookups; ++lookup) {
      const dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, path);
      if (!resolved || !resolved->exists) {
        std::fprintf(stderr, "%s was not found\n", path.c_str());
        std::exit(2);
      }
    }
    const std::chrono::duration<double, std::micro> taken = Clock::now() - start;
    best = std::min(best, taken.count() / lookups);
  }
  return best;
}

// Seconds that one run of the interpreter with TAIL takes in a current directory DEPTH
// directories deep, the quickest of the repetitions; an MD's directory is removed after each.
double command_seconds(const std::filesystem::path& bin, int depth, const std::string& tail) {
  const dos::test_support::TemporaryMachine machine;
  std::filesystem::copy_file(bin / "command", machine.path("c/COMMAND.COM"));
  const DeepDirectory directory = deep_directory(machine, depth);
  if (!dos::change_directory(machine.machine(), directory.dos)) {
    std::fprintf(stderr, "%s is beyond the machine's reach\n", directory.dos.c_str());
    std::exit(2);
  }
  double best = 1e300;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    const Clock::time_point start = Clock::now();
    const dos::test_support::ProgramRun run = dos::test_support::run_on_machine(
        machine.path("c/COMMAND.COM"), tail + " > NUL", machine.directory());
    const std::chrono::duration<double> taken = Clock::now() - start;
    if (run.status() != 0) {
      std::fprintf(stderr, "%s ended with status %d\n", tail.c_str(), run.status());
      std::exit(2);
    }
    best = std::min(best, taken.count());
    std::error_code ignored;
    std::filesystem::remove(machine.path(directory.host + "/X"), ignored);
  }
  return best;
}

// Seconds that the interpreter takes for a batch of PAIRS lines "MD D" and "CD D".
double batch_seconds(const std::filesystem::path& bin, int pairs) {
  const dos::test_support::TemporaryMachine machine;
  std::filesystem::copy_file(bin / "command", machine.path("c/COMMAND.COM"));
  std::string batch;
  for (int pair = 0; pair < pairs; ++pair) batch += "MD D\r\nCD D\r\n";
  machine.write_file("c/DEEP.BAT", batch);
  const Clock::time_point start = Clock::now();
  const dos::test_support::ProgramRun run = dos::test_support::run_on_machine(
      machine.path("c/COMMAND.COM"), "/cDEEP.BAT > NUL", machine.directory());
  const std::chrono::duration<double> taken = Clock::now() - start;
  if (run.status() != 0 && run.status() != 1) {
    std::fprintf(stderr, "the batch ended with status %d\n", run.status());
    std::exit(2);
  }
  return taken.count();
}

}  // namespace

int main(int argument_count, char** arguments) {
  const int pairs = argument_count > 1 ? std::atoi(arguments[1]) : 400;
  const std::filesystem::path bin = argument_count > 2
                                        ? std::filesystem::path(arguments[2])
                                        : std::filesystem::path(arguments[0]).parent_path();
  const dos::test_support::TemporaryMachine machine;
  const dos::Machine opened = machine.machine();
  std::vector<double> times;
  for (const int depth : {8, 16, 32}) {
    times.push_back(
        lookup_microseconds(opened, deep_directory(machine, depth).dos + "\\FILE0.TXT"));
    std::printf("lookup under %2d directories: %8.2f us, %.3f us a directory\n", depth,
                times.back(), times.back() / depth);
  }
  std::printf("ratio 32/8: %.2f\n", times.back() / times.front());
  // The MD's new directory must fit too: one level less than the DIR's.
  const int depth = argument_count > 3 ? std::atoi(arguments[3]) : 31;
  std::printf("start and end of the interpreter: %.4f s\n", command_seconds(bin, 1, "/cREM"));
  std::printf("MD under %d directories: %.4f s\n", depth, command_seconds(bin, depth, "/cMD X"));
  std::printf("DIR under %d directories: %.4f s\n", depth + 1,
              command_seconds(bin, depth + 1, "/cDIR"));
  std::printf("batch of %d MD/CD pairs: %.2f s\n", pairs, batch_seconds(bin, pairs));
  return 0;
}

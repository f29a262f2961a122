// Times DOS path lookups by depth: resolve_path of a file under 8, 16 and 32 directories
// (32 one-letter directories fill a directory part of 64 characters), and the built interpreter
// on a batch file of MD and CD pairs that goes deeper with each pair. A lookup should cost about
// the same per directory however deep it already is, so the 32/8 ratio should stay near 4.
// Not a test: run it by hand on a Release build, as  bin/path_depth_bench [pairs] [bin dir].

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/path.h"
#include "dos/test_machine.h"
#include "dos/test_run.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int lookups = 2000;
constexpr int repetitions = 5;

// "C:\A\A\...\FILE.TXT" with DEPTH directories, made on the host.
std::string deep_file(const dos::test_support::TemporaryMachine& machine, int depth) {
  std::string relative = "c";
  std::string dos_path = "C:";
  for (int level = 0; level < depth; ++level) {
    relative += "/A";
    dos_path += "\\A";
  }
  std::filesystem::create_directories(machine.path(relative));
  machine.write_file(relative + "/FILE.TXT", "x");
  return dos_path + "\\FILE.TXT";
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
    times.push_back(lookup_microseconds(opened, deep_file(machine, depth)));
    std::printf("lookup under %2d directories: %8.2f us\n", depth, times.back());
  }
  std::printf("ratio 32/8: %.2f\n", times.back() / times.front());
  std::printf("batch of %d MD/CD pairs: %.2f s\n", pairs, batch_seconds(bin, pairs));
  return 0;
}

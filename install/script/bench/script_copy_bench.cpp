// Times a script's Copy line on a large file against `dd bs=32768` (the copy's own block size)
// and `cp`, all on the same host disk, in rotating rounds, and prints the fastest and the median
// times and the ratios: once on a drive without a capacity, and once on a drive with a
// [capacity] that holds 2,000 other files, which the capacity is measured against. Not a test:
// run it by hand on a Release build, as
//   bin/script_copy_bench [megabytes, default 200] [directory, default TMPDIR or /tmp]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "install/control/install_state.h"
#include "install/host/host_start.h"
#include "install/script/script_runner.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An odd count gives the median a true middle element: the third of five sorted times.
constexpr int runs = 5;

// Does not return, so code after a failed check, such as *record in copy_script, needs no error
// path.
[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "script_copy_bench: %s\n", why.c_str());
  std::exit(2);
}

void write_big_file(const fs::path& file, long megabytes) {
  std::vector<char> block(1 << 20);
  for (std::size_t index = 0; index < block.size(); ++index) {
    // Index 1 gives 7919 >> 3 = 989, kept as its low byte 221; index 2 gives 1979, kept as 187.
    // The file repeats this one block of 1 << 20 bytes.
    block[index] = static_cast<char>((index * 7919) >> 3);
  }
  std::ofstream output(file, std::ios::binary | std::ios::trunc);
  for (long written = 0; written < megabytes; ++written) {
    output.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  // A stream stays failed after a bad write, so this one test also shows a failure in an earlier
  // block.
  if (!output) fail("cannot write " + file.string());
}

template <class Work>
double seconds_of(Work work) {
  const Clock::time_point start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's list in run order. TIMES must not be empty.
double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Called inside seconds_of, so the time to start the tool counts in its result.
void run_host_tool(const std::string& tool, const std::vector<std::string>& arguments) {
  const auto run = dos::test_support::run_host_program(tool, arguments);
  if (run.exit_status != 0) fail(tool + " failed: " + run.standard_error);
}

install::InstallScript copy_script(install::Host& host) {
  install::InstallScript script;
  for (const install::ScriptLine& line :
       {install::ScriptLine{"C", "C:\\BIG.DAT", "C:\\COPY.DAT", ""},
        install::ScriptLine{"Q", "", "", ""}}) {
    // Each line needs its own heap record, which moves into the script along with the line.
    std::optional<install::HeapBlock> record = host.take_heap(install::script_line_record_bytes);
    if (!record) fail("no heap for the script");
    script.append(std::move(*record), line);
  }
  return script;
}

// The files already on the drive with a capacity: what the drive's use is counted from.
constexpr int files_on_the_drive = 2000;
constexpr int files_per_folder = 100;

void write_small_files(const fs::path& disk, int count) {
  for (int index = 0; index < count; ++index) {
    const fs::path folder = disk / ("OLD" + std::to_string(index / files_per_folder));
    fs::create_directories(folder);
    std::ofstream(folder / ("F" + std::to_string(index) + ".DAT"), std::ios::binary)
        << std::string(static_cast<std::size_t>(512 + index % 4096), 'o');
  }
}

double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

struct Times {
  std::vector<double> copy_line, dd, cp;
};

// The Copy line, dd and cp in turn, RUNS times, on the machine in DIRECTORY.
Times time_copies(const fs::path& directory, char** argv) {
  const fs::path disk = directory / "c";
  const fs::path big = disk / "BIG.DAT";
  const fs::path copy = disk / "COPY.DAT";
  setenv("DOS_MACHINE", directory.c_str(), 1);
  setenv("DOS_KEYS", "", 1);  // headless: the screen goes nowhere
  unsetenv("DOS_TRANSCRIPT");
  char* host_arguments[] = {argv[0], nullptr};
  install::HostStart started = install::start_host(1, host_arguments);
  if (!started.host) fail("no machine: " + started.error);
  install::Host& host = *started.host;
  install::InstallState state;
  install::init_install_state(state, host);
  state.source_drive = 'C';
  state.dest_drive = 'C';
  const install::InstallScript script = copy_script(host);

  Times times;
  for (int run = 0; run < runs; ++run) {
    fs::remove(copy);
    state.quit = false;
    state.install_incomplete = true;
    times.copy_line.push_back(seconds_of([&] { install::run_script(state, host, script); }));
    if (state.install_incomplete || fs::file_size(copy) != fs::file_size(big)) {
      fail("the Copy line did not copy the file");
    }
    fs::remove(copy);
    times.dd.push_back(seconds_of([&] {
      run_host_tool("dd", {"if=" + big.string(), "of=" + copy.string(), "bs=32768"});
    }));
    fs::remove(copy);
    times.cp.push_back(seconds_of([&] { run_host_tool("cp", {big.string(), copy.string()}); }));
  }
  fs::remove(copy);
  return times;
}

void report(const char* drive, const Times& times, double goal) {
  std::printf("%s\n", drive);
  std::printf("  Copy line        fastest %7.3f s, median %7.3f s\n", fastest(times.copy_line),
              median(times.copy_line));
  std::printf(
      "  dd bs=32768      fastest %7.3f s, median %7.3f s   Copy line / dd: fastest %.3f,"
      " median %.3f (goal at most %.2f)\n",
      fastest(times.dd), median(times.dd), fastest(times.copy_line) / fastest(times.dd),
      median(times.copy_line) / median(times.dd), goal);
  std::printf(
      "  cp               fastest %7.3f s, median %7.3f s   Copy line / cp: fastest %.3f,"
      " median %.3f\n",
      fastest(times.cp), median(times.cp), fastest(times.copy_line) / fastest(times.cp),
      median(times.copy_line) / median(times.cp));
}

}  // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 200;
  if (megabytes <= 0) fail("the size is a number of megabytes");
  std::optional<dos::test_support::TemporaryDirectory> own_directory;
  fs::path directory;
  if (argc > 2) {
    directory = fs::path(argv[2]) / "script_copy_bench";
    fs::remove_all(directory);
    fs::create_directories(directory);
  } else {
    own_directory.emplace("script-copy-bench");
    directory = own_directory->path();
  }
  // Two machines on the same host disk: drive C without a capacity, and drive C with one
  // (room for the file, its copy and the old files) that holds the old files.
  const fs::path plain = directory / "plain";
  const fs::path counted = directory / "capacity";
  fs::create_directories(plain / "c");
  fs::create_directories(counted / "c");
  std::ofstream(plain / "machine.ini") << "[drives]\nc = c\n";
  std::ofstream(counted / "machine.ini")
      << "[drives]\nc = c\n[capacity]\nc = " << (3 * megabytes + 64) * (1 << 20) << "\n";
  write_big_file(plain / "c/BIG.DAT", megabytes);
  fs::copy_file(plain / "c/BIG.DAT", counted / "c/BIG.DAT");
  write_small_files(counted / "c", files_on_the_drive);

  const Times without_capacity = time_copies(plain, argv);
  const Times with_capacity = time_copies(counted, argv);
  fs::remove_all(plain);
  fs::remove_all(counted);
  if (!own_directory) fs::remove_all(directory);

  std::printf("file of %ld MB in %s, %d rotating rounds\n", megabytes, directory.c_str(), runs);
  report("drive C without a capacity", without_capacity, 1.05);
  report("drive C with a [capacity], holding 2,000 other files", with_capacity, 1.2);
  return 0;
}

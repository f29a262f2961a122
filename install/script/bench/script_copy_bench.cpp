// Times a script's Copy line on a large file against `dd bs=32768` (the copy's own block size)
// and `cp`, all on the same host disk, and prints the median times and the ratios. Not a test:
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

#include "dos/test_machine.h"
#include "dos/test_run.h"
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

}  // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 200;
  // atol gives 0 for text that does not start with a number, so this stops "abc" as well as 0 and
  // negative sizes.
  if (megabytes <= 0) fail("the size is a number of megabytes");
  std::optional<dos::test_support::TemporaryDirectory> own_directory;
  fs::path directory;
  if (argc > 2) {
    // A subdirectory of its own, because remove_all at the end deletes it whole; the directory the
    // user named stays.
    directory = fs::path(argv[2]) / "script_copy_bench";
    fs::create_directories(directory);
  } else {
    own_directory.emplace("script-copy-bench");
    directory = own_directory->path();
  }
  const fs::path disk = directory / "c";
  fs::create_directories(disk);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // start_host runs.
  std::ofstream(directory / "machine.ini") << "[drives]\nc = c\n";
  const fs::path big = disk / "BIG.DAT";
  const fs::path copy = disk / "COPY.DAT";
  write_big_file(big, megabytes);

  // start_host is handed only the program name, so the directory has to reach it through the
  // environment, set before that call.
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

  std::vector<double> copy_line, dd, cp;
  for (int run = 0; run < runs; ++run) {
    // Each of the three copies starts without a target, so none is timed overwriting an old file.
    // Removing a missing file is no error.
    fs::remove(copy);
    state.quit = false;
    // Set again for each run: the check below takes a cleared flag as success, and one left clear
    // by the run before would hide a failure.
    state.install_incomplete = true;
    copy_line.push_back(seconds_of([&] { install::run_script(state, host, script); }));
    if (state.install_incomplete || fs::file_size(copy) != fs::file_size(big)) {
      fail("the Copy line did not copy the file");
    }
    fs::remove(copy);
    dd.push_back(seconds_of([&] {
      run_host_tool("dd", {"if=" + big.string(), "of=" + copy.string(), "bs=32768"});
    }));
    fs::remove(copy);
    cp.push_back(seconds_of([&] { run_host_tool("cp", {big.string(), copy.string()}); }));
  }
  if (own_directory) {
    // Only the two large files go here; the directory belongs to own_directory.
    fs::remove(copy);
    fs::remove(big);
  } else {
    fs::remove_all(directory);
  }

  const double copy_seconds = median(copy_line);
  const double dd_seconds = median(dd);
  const double cp_seconds = median(cp);
  std::printf("file of %ld MB in %s, median of %d runs\n", megabytes, disk.c_str(), runs);
  std::printf("Copy line        %8.3f s\n", copy_seconds);
  // 2.1 s against 2.0 s prints 1.050, just within the goal. The ratio is only printed and does not
  // change the exit status.
  std::printf("dd bs=32768      %8.3f s   Copy line / dd = %.3f (goal at most 1.05)\n", dd_seconds,
              copy_seconds / dd_seconds);
  std::printf("cp               %8.3f s   Copy line / cp = %.3f\n", cp_seconds,
              copy_seconds / cp_seconds);
  return 0;
}

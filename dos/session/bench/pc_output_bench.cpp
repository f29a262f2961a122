// Times 1 MB of text written to the running PC's screen in a real terminal (tmux, 80x25)
// against cat of the same file in the same terminal. Not a test: run it by hand (Release
// build): bin/pc_output_bench [megabytes] [rounds]
//
// Each time runs from the Enter that starts the writer to the pane showing the line after it.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_tmux.h"

namespace {

namespace fs = std::filesystem;
using dos::test_support::built_program;
using dos::test_support::TemporaryMachine;
using dos::test_support::TmuxServer;
using Clock = std::chrono::steady_clock;

void write_text(const fs::path& file, std::size_t bytes) {
  std::ofstream output(file, std::ios::binary);
  std::string line;
  for (std::size_t written = 0, number = 0; written < bytes; written += line.size(), ++number) {
    line = "line " + std::to_string(number) + " " + std::string(60, 'x') + "\r\n";
    output << line;
  }
}

// Milliseconds from sending Enter to the pane showing MARK.
double time_until(const TmuxServer& server, const std::string& mark) {
  const auto start = Clock::now();
  server.send("Enter");
  while (server.capture().find(mark) == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (Clock::now() - start > std::chrono::minutes(2)) return -1;
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  if (!TmuxServer::installed()) {
    std::fprintf(stderr, "pc_output_bench: tmux is not installed\n");
    return 1;
  }
  const TemporaryMachine machine;
  const fs::path text = machine.path("text.txt");
  write_text(text, megabytes * 1024 * 1024);
  fs::copy_file(built_program("command"), machine.path("c/COMMAND.COM"));
  machine.write_program("c/BIG.COM", "#!/bin/sh\n/bin/cat " + text.string() +
                                         "\nprintf 'written\\r\\n'\n");
  std::printf("%zu MB of text in an 80x25 tmux pane, %d rounds (ms)\n", megabytes, rounds);
  for (int round = 1; round <= rounds; ++round) {
    const fs::path folder = machine.path("tmux-" + std::to_string(round));
    fs::create_directory(folder);
    TmuxServer server(folder);
    server.start(80, 25,
                 "printf 'ready\\n'; read go; cat " + text.string() +
                     "; echo cat-done; read go; env -u DOS_KEYS -u DOS_TRANSCRIPT " +
                     built_program("pc").string() + " " + machine.directory().string());
    if (!server.wait_for("ready")) {
      std::fprintf(stderr, "pc_output_bench: the pane did not start:\n%s\n", server.capture().c_str());
      return 1;
    }
    const double cat_ms = time_until(server, "cat-done");
    server.send("Enter");
    if (!server.wait_for("C:\\>")) {
      std::fprintf(stderr, "pc_output_bench: pc did not start:\n%s\n", server.capture().c_str());
      return 1;
    }
    server.send("big");
    const double pc_ms = time_until(server, "written");
    server.send("exit");
    server.send("Enter");
    std::printf("round %d: cat %.0f, pc %.0f, ratio %.2f\n", round, cat_ms, pc_ms,
                cat_ms > 0 ? pc_ms / cat_ms : 0.0);
    std::fflush(stdout);
  }
  return 0;
}

// Runs the panel probe, a small program on the installer's screens and prompts, as an operator
// would: headless with a key script, reading the transcript it leaves, and in a real 80x25
// terminal under tmux, reading what the terminal shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dos/failing_run_keeper.h"
#include "dos/test_machine.h"
#include "dos/test_run.h"
#include "dos/test_transcript.h"

namespace {

namespace fs = std::filesystem;

using dos::test_support::built_program;
using dos::test_support::column_of;
using dos::test_support::ProgramEnvironment;
using dos::test_support::read_transcript_file;
using dos::test_support::run_host_program;
using dos::test_support::TemporaryMachine;
using dos::test_support::Transcript;
using dos::test_support::TranscriptScreen;
using Finished = dos::test_support::HostProgramRun;

void write_text(const fs::path& file, std::string_view contents) {
  std::ofstream output(file, std::ios::binary | std::ios::trunc);
  output << contents;
}

fs::path probe_program() {
  return built_program("panel_probe");
}

std::string repeated(std::string_view text, int count) {
  std::string result;
  for (int index = 0; index < count; ++index) result += text;
  return result;
}

std::string framed_line(std::string_view corner_left, std::string_view line,
                        std::string_view corner_right) {
  return std::string(corner_left) + repeated(line, 68) + std::string(corner_right);
}

class PanelProbeHeadless : public ::testing::Test {
 protected:
  Finished run_probe(const std::string& keys, const std::vector<std::string>& tail = {}) {
    return run_host_program(
        probe_program(), tail,
        ProgramEnvironment::inherited({{"DOS_MACHINE", machine_.directory().string()},
                                       {"DOS_KEYS", keys},
                                       {"DOS_TRANSCRIPT", transcript_file().string()}}));
  }
  fs::path transcript_file() const { return machine_.directory() / "transcript.txt"; }
  Transcript transcript() const { return read_transcript_file(transcript_file()); }

  TemporaryMachine machine_;
  // A failing run leaves the page of its screens beside the test log.
  dos::test_support::FailingRunKeeper failing_run_{transcript_file()};  // goes before machine_
};

TEST_F(PanelProbeHeadless, TranscriptShowsScreensKeysToneAndDelay) {
  const Finished finished = run_probe("x{F1}{Up}{Esc}{Left}zb");
  ASSERT_EQ(finished.exit_status, 0) << finished.standard_error;
  const Transcript run = transcript();
  EXPECT_EQ(run.events, (std::vector<std::string>{
                            "@ sound 50-500", "@ key x", "@ key {F1}", "@ key {Up}", "@ key {Esc}",
                            "@ key {Left}", "@ key z", "@ key b", "@ delay 500", "@ exit 0"}));
  ASSERT_EQ(run.screens.size(), 9u);  // the delay before the exit records one too

  const TranscriptScreen& first = run.screens.front();
  EXPECT_EQ(first.heading, "=== screen 1 key-wait cursor 7,18");
  EXPECT_EQ(first.rows[0], "┌" + repeated("─", 78) + "┐");
  EXPECT_EQ(column_of(first.rows[1], "DVN Install System Copyright (C) DVN"), 4);
  EXPECT_EQ(column_of(first.rows[1], "V3.1"), 64);
  EXPECT_EQ(first.rows[2], "└" + repeated("─", 78) + "┘");
  EXPECT_EQ(first.rows[3], repeated("▓", 80));
  EXPECT_EQ(first.rows[5], "▓▓▓▓▓" + framed_line("╔", "═", "╗") + "▓▓▓▓▓");
  const std::string upper_line = "   Upper panel: type keys, Esc ends.";
  EXPECT_EQ(first.rows[6],
            "▓▓▓▓▓║" + upper_line + std::string(68 - upper_line.size(), ' ') + "║▓▓▓▓▓");
  EXPECT_EQ(first.rows[13], "▓▓▓▓▓" + framed_line("╚", "═", "╝") + "▓▓▓▓▓");
  EXPECT_EQ(first.rows[15], "▓▓▓▓▓" + framed_line("╔", "═", "╗") + "▓▓▓▓▓");
  EXPECT_EQ(column_of(first.rows[16], "   Lower panel"), 7);
  EXPECT_EQ(first.rows[24], repeated("▓", 80));
  EXPECT_EQ(first.attributes[0], repeated("1F", 80));
  EXPECT_EQ(first.attributes[3], repeated("13", 80));
  EXPECT_EQ(first.attributes[5].substr(10, 2), "18");   // the dimmed upper frame
  EXPECT_EQ(first.attributes[15].substr(10, 2), "1F");  // the active lower frame
  EXPECT_EQ(first.attributes[16].substr(12, 2), "1E");  // panel text, yellow on blue

  const TranscriptScreen& answer = run.screens[5];  // waiting for the A or B answer
  for (const char* echoed :
       {"   key 120", "   key 0 59", "   key 0 72", "   key 27", "   A or B?"}) {
    bool shown = false;
    for (const std::string& row : answer.rows) shown = shown || column_of(row, echoed) == 7;
    EXPECT_TRUE(shown) << echoed;
  }

  const TranscriptScreen& last = run.screens.back();
  EXPECT_EQ(last.heading, "=== screen 9 exit cursor 1,1");
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(last.rows[row], std::string(80, ' ')) << "row " << row + 1;
    EXPECT_EQ(last.attributes[row], repeated("07", 80)) << "row " << row + 1;
  }
}

TEST_F(PanelProbeHeadless, HaltingRoutineShowsItsNoticeAndExitsWithOne) {
  const Finished finished = run_probe("{Esc}a{F2}", {"halt"});
  EXPECT_EQ(finished.exit_status, 1) << finished.standard_error;
  const Transcript run = transcript();
  ASSERT_GE(run.screens.size(), 2u);
  const TranscriptScreen& halted = run.screens[run.screens.size() - 2];
  EXPECT_EQ(column_of(halted.rows[8], "   Probe halted"), 7);
  EXPECT_EQ(column_of(halted.rows[9], "   INSTALL Halting... Press Any Key..."), 7);
  EXPECT_EQ(halted.attributes[5].substr(10, 2), "1F");  // the upper panel is active again
  EXPECT_EQ(run.events.back(), "@ exit 1");
  EXPECT_EQ(run.screens.back().rows[1], std::string(80, ' '));
}

// ---- the probe in a terminal ----

// A tmux server of this test's own, so that nothing of the operator's sessions is touched.
class TmuxServer {
 public:
  explicit TmuxServer(const fs::path& directory)
      : directory_(directory), socket_("panel-probe-" + std::to_string(getpid())) {
    write_text(directory_ / "tmux.conf", "set -g status off\n");
  }
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;
  ~TmuxServer() { tmux({"kill-server"}); }

  Finished tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(),
                     {"-u", "-L", socket_, "-f", (directory_ / "tmux.conf").string()});
    return run_host_program(
        "tmux", arguments,
        ProgramEnvironment::inherited({{"LC_ALL", "C.UTF-8"}, {"TMUX", std::nullopt}}));
  }

  std::string capture() const {
    return tmux({"capture-pane", "-p", "-t", "probe"}).standard_output;
  }

  // Polls what PROBE gives until it holds WANTED, for at most ten seconds.
  template <class Probe>
  std::optional<std::string> wait_for(Probe probe, std::string_view wanted) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string seen;
    while (std::chrono::steady_clock::now() < deadline) {
      seen = probe();
      if (seen.find(wanted) != std::string::npos) return seen;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "never saw \"" << wanted << "\"; last seen:\n" << seen;
    return std::nullopt;
  }

 private:
  fs::path directory_;
  std::string socket_;
};

bool tmux_installed() {
  return run_host_program("tmux", {"-V"}).exit_status == 0;
}

TEST(PanelProbeTerminal, ScreensAndKeysInAn80By25Terminal) {
  if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
  TemporaryMachine machine;
  TmuxServer server(machine.directory());
  // The shell reports the probe's exit status once the terminal is the operator's again, and
  // then keeps the pane open, so that tmux reads all of it before the server goes.
  const Finished started = server.tmux(
      {"new-session", "-d", "-s", "probe", "-x", "80", "-y", "25", "env", "-u", "DOS_KEYS", "-u",
       "DOS_TRANSCRIPT", "sh", "-c", "DOS_MACHINE=\"$1\" \"$2\"; echo \"probe exit $?\"; sleep 60",
       "sh", machine.directory().string(), probe_program().string()});
  ASSERT_EQ(started.exit_status, 0) << started.standard_error;
  const auto capture = [&server] { return server.capture(); };

  const std::optional<std::string> title = server.wait_for(capture, "   Lower panel");
  ASSERT_TRUE(title);
  EXPECT_NE(title->find("DVN Install System Copyright (C) DVN"), std::string::npos) << *title;
  EXPECT_NE(title->find("V3.1"), std::string::npos);
  EXPECT_NE(title->find("┌" + repeated("─", 78) + "┐"), std::string::npos) << *title;
  EXPECT_NE(title->find(framed_line("╔", "═", "╗")), std::string::npos) << *title;
  EXPECT_NE(title->find("║   Upper panel: type keys, Esc ends."), std::string::npos) << *title;
  EXPECT_NE(title->find(repeated("▓", 80)), std::string::npos) << *title;

  server.tmux({"send-keys", "-t", "probe", "x"});
  server.wait_for(capture, "   key 120");
  server.tmux({"send-keys", "-t", "probe", "F1"});
  server.wait_for(capture, "   key 0 59");
  server.tmux({"send-keys", "-t", "probe", "Up"});
  server.wait_for(capture, "   key 0 72");
  server.tmux({"send-keys", "-t", "probe", "Escape"});
  server.wait_for(capture, "   key 27");
  server.wait_for(capture, "   A or B?");
  server.tmux({"send-keys", "-t", "probe", "b"});
  server.wait_for(capture, "probe exit 0");
}

}  // namespace

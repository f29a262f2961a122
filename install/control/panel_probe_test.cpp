// Runs the panel probe, a small program on the installer's screens and prompts, as an operator
// would: headless with a key script, reading the transcript it leaves, and in a real 80x25
// terminal under tmux, reading what the terminal shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dos/testing/failing_run_keeper.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_tmux.h"
#include "dos/testing/test_transcript.h"

namespace {

namespace fs = std::filesystem;

using dos::test_support::built_program;
using dos::test_support::column_of;
using dos::test_support::ProgramEnvironment;
using dos::test_support::read_transcript_file;
using dos::test_support::run_host_program;
using dos::test_support::TemporaryMachine;
using dos::test_support::TmuxServer;
using dos::test_support::Transcript;
using dos::test_support::TranscriptScreen;
using Finished = dos::test_support::HostProgramRun;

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

// What the pane shows once it holds WANTED; none, and a failure, after ten seconds without it.
std::optional<std::string> shown(const TmuxServer& server, std::string_view wanted) {
  std::optional<std::string> seen = server.wait_for(wanted);
  if (!seen) ADD_FAILURE() << "never saw \"" << wanted << "\"; last seen:\n" << server.capture();
  return seen;
}

TEST(PanelProbeTerminal, ScreensAndKeysInAn80By25Terminal) {
  if (!TmuxServer::installed()) GTEST_SKIP() << "tmux is not installed";
  TemporaryMachine machine;
  TmuxServer server(machine.directory());
  // The shell reports the probe's exit status once the terminal is the operator's again, and
  // then keeps the pane open, so that tmux reads all of it before the server goes.
  ASSERT_TRUE(server.start(80, 25,
                           "env -u DOS_KEYS -u DOS_TRANSCRIPT DOS_MACHINE='" +
                               machine.directory().string() + "' '" + probe_program().string() +
                               "'; echo \"probe exit $?\"; sleep 60"));

  const std::optional<std::string> title = shown(server, "   Lower panel");
  ASSERT_TRUE(title);
  EXPECT_NE(title->find("DVN Install System Copyright (C) DVN"), std::string::npos) << *title;
  EXPECT_NE(title->find("V3.1"), std::string::npos);
  EXPECT_NE(title->find("┌" + repeated("─", 78) + "┐"), std::string::npos) << *title;
  EXPECT_NE(title->find(framed_line("╔", "═", "╗")), std::string::npos) << *title;
  EXPECT_NE(title->find("║   Upper panel: type keys, Esc ends."), std::string::npos) << *title;
  EXPECT_NE(title->find(repeated("▓", 80)), std::string::npos) << *title;

  server.send("x");
  shown(server, "   key 120");
  server.send("F1");
  shown(server, "   key 0 59");
  server.send("Up");
  shown(server, "   key 0 72");
  server.send("Escape");
  shown(server, "   key 27");
  shown(server, "   A or B?");
  server.send("b");
  shown(server, "probe exit 0");
}

}  // namespace

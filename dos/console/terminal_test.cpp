// The console in a real terminal: console_probe inside a tmux server of its own.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "dos/test_machine.h"

namespace dos {
namespace {

using test_support::read_host_file;
using test_support::TemporaryMachine;

class TmuxTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux > /dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
    // A server of its own, with its socket in the machine directory that the test removes.
    socket_ = machine_.path("tmux.socket").string();
    // Without a status line the pane is the whole window.
    machine_.write_file("tmux.conf", "set -g status off\n");
  }
  void TearDown() override {
    if (!socket_.empty()) tmux("kill-server");
  }

  // Output of one tmux command on this test's server.
  std::string tmux(const std::string& arguments) {
    const std::string command = "tmux -u -S " + socket_ + " -f " +
                                machine_.path("tmux.conf").string() + " " + arguments + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      std::array<char, 4096> buffer{};
      while (const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), count);
      ::pclose(pipe);
    }
    return output;
  }

  // Starts console_probe in a detached session of COLUMNS x ROWS; the pane says how it ended.
  void start_probe(int columns, int rows, const std::string& tail = "") {
    const char* bin = std::getenv("SUITE_BIN");
    ASSERT_NE(bin, nullptr) << "SUITE_BIN names the folder of the built programs";
    const std::string probe_command =
        "env -u DOS_KEYS DOS_MACHINE=" + machine_.directory().string() +
        " DOS_TRANSCRIPT=" + transcript_path() + " LANG=C.UTF-8 " + std::string(bin) +
        "/console_probe " + tail + "; echo probe exit $?; sleep 60";
    tmux("new-session -d -s probe -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
         " '" + probe_command + "'");
  }

  std::string pane() { return tmux("capture-pane -p -t probe"); }

  // Polls the pane until it shows TEXT.
  bool wait_for(const std::string& text,
                std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (pane().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  void send(const std::string& key) { tmux("send-keys -t probe " + key); }
  std::string transcript_path() const { return machine_.path("transcript.txt").string(); }

  TemporaryMachine machine_{TemporaryMachine::fixed_and_floppy};
  std::string socket_;
};

TEST_F(TmuxTerminal, KeysArriveAsBiosCodesAndCp437IsShown) {
  start_probe(80, 25);
  ASSERT_TRUE(wait_for("Press keys")) << pane();
  const std::string screen = pane();
  EXPECT_NE(screen.find("\u250C\u2500\u2500\u2500"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u2554\u2550\u2550\u2550"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u2593\u2593\u2593\u2593\u2593"), std::string::npos) << screen;

  send("a");
  EXPECT_TRUE(wait_for("key 97")) << pane();
  send("F1");
  EXPECT_TRUE(wait_for("key 0 59")) << pane();
  send("Up");
  EXPECT_TRUE(wait_for("key 0 72")) << pane();
  const auto escape_sent = std::chrono::steady_clock::now();
  send("Escape");
  EXPECT_TRUE(wait_for("key 27")) << pane();
  // A lone Esc is answered well before the usual second of waiting for a sequence.
  EXPECT_LT(std::chrono::steady_clock::now() - escape_sent, std::chrono::milliseconds(700));
  send("C-F4");
  send("q");
  ASSERT_TRUE(wait_for("probe exit 0")) << pane();
  EXPECT_EQ(pane().find("Press keys"), std::string::npos) << "the operator's screen is back";

  const std::string transcript = read_host_file(transcript_path());
  for (const char* line : {"@ key a\n", "@ key {F1}\n", "@ key {Up}\n", "@ key {Esc}\n",
                           "@ key {swap A}\n", "@ key q\n", "@ exit 0\n"})
    EXPECT_NE(transcript.find(line), std::string::npos) << line;
  EXPECT_EQ(machine_.machine().state().inserted_disks.at('A'), 1);
}

TEST_F(TmuxTerminal, ProgramsRunOnTheOperatorsTerminal) {
  machine_.write_program("c/SHOW.COM", "#!/bin/sh\necho child says $1\nread answer\nexit 4\n");
  start_probe(80, 25, "run C:\\\\SHOW.COM hello");
  ASSERT_TRUE(wait_for("child says hello")) << pane();
  EXPECT_EQ(pane().find("Console probe"), std::string::npos) << pane();
  send("Enter");
  ASSERT_TRUE(wait_for("ran 0 4")) << pane();
  EXPECT_NE(pane().find("Console probe"), std::string::npos) << pane();
  EXPECT_EQ(pane().find("child says"), std::string::npos) << pane();
  send("q");
  ASSERT_TRUE(wait_for("probe exit 0")) << pane();
  EXPECT_NE(read_host_file(transcript_path()).find("@ run C:\\SHOW.COM hello\n"),
            std::string::npos);
}

TEST_F(TmuxTerminal, SmallTerminalIsRefused) {
  start_probe(70, 20);
  ASSERT_TRUE(wait_for("probe exit 2")) << pane();
  EXPECT_NE(pane().find("terminal is 70x20; the DOS screen needs at least 80x25"),
            std::string::npos)
      << pane();
}

}  // namespace
}  // namespace dos

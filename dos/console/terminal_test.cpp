// The console in a real terminal: console_probe inside a tmux server of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_tmux.h"

namespace dos {
namespace {

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

using test_support::read_host_file;
using test_support::TemporaryMachine;
using test_support::TmuxServer;

class TerminalTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::installed()) GTEST_SKIP() << "tmux is missing";
    server_.emplace(machine_.directory());
  }

  // Starts console_probe in a detached session of COLUMNS x ROWS; the pane says how it ended.
  void start_probe(int columns, int rows, const std::string& tail = "") {
    const char* bin = std::getenv("SUITE_BIN");
    ASSERT_NE(bin, nullptr) << "SUITE_BIN names the folder of the built programs";
    start("env -u DOS_KEYS DOS_MACHINE=" + machine_.directory().string() +
              " DOS_TRANSCRIPT=" + transcript_path() + " LANG=C.UTF-8 " + std::string(bin) +
              "/console_probe " + tail + "; echo probe exit $?; sleep 60",
          columns, rows);
  }
  void start(const std::string& command, int columns = 80, int rows = 25) {
    ASSERT_TRUE(server_->start(columns, rows, command));
  }

  std::string pane() { return server_->capture(); }
  bool wait_for(const std::string& text) { return server_->wait_for(text).has_value(); }
  void send(const std::string& key) { server_->send(key); }
  std::string transcript_path() const { return machine_.path("transcript.txt").string(); }

  TemporaryMachine machine_{TemporaryMachine::fixed_and_floppy};
  std::optional<TmuxServer> server_;
};

TEST_F(TerminalTmux, KeysArriveAsBiosCodesAndCp437IsShown) {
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

TEST_F(TerminalTmux, ProgramsRunOnTheOperatorsTerminal) {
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

TEST_F(TerminalTmux, SmallTerminalIsRefused) {
  start_probe(70, 20);
  ASSERT_TRUE(wait_for("probe exit 2")) << pane();
  EXPECT_NE(pane().find("terminal is 70x20; the DOS screen needs at least 80x25"),
            std::string::npos)
      << pane();
}

// A file's bytes shown on a host terminal by a standalone program are DOS text: its control
// sequences neither rename the window nor clear the screen.
TEST_F(TerminalTmux, AFilesControlBytesAreShownAsDosText) {
  const char* bin = std::getenv("SUITE_BIN");
  ASSERT_NE(bin, nullptr);
  std::filesystem::copy_file(std::string(bin) + "/command", machine_.path("c/COMMAND.COM"));
  machine_.write_file("c/TRAP.TXT", "before\x1b]2;renamed\x07\x1b[2Jafter\r\n");
  start("printf 'kept line\\n'; env -u DOS_KEYS DOS_MACHINE=" + machine_.directory().string() +
        " COMSPEC='C:\\COMMAND.COM' LANG=C.UTF-8 sh -c '" + machine_.path("c/COMMAND.COM").string() +
        " \"/c type C:\\TRAP.TXT\"; " + machine_.path("c/COMMAND.COM").string() +
        " \"/c copy C:\\TRAP.TXT CON\"'; echo shown; sleep 60");
  ASSERT_TRUE(wait_for("shown")) << pane();
  const std::string screen = pane();
  EXPECT_NE(screen.find("kept line"), std::string::npos) << screen;
  // BEL rings, as DOS sounds it; ESC shows as its glyph.
  EXPECT_EQ(count_of(screen, "before\u2190]2;renamed\u2190[2Jafter"), 2u) << screen;
  EXPECT_NE(server_->title(), "renamed");
}

}  // namespace
}  // namespace dos

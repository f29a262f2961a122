// The running PC in a real terminal: pc inside a tmux server of the test's own, 80x25.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_tmux.h"

namespace dos::session {
namespace {

namespace fs = std::filesystem;
using test_support::built_program;
using test_support::read_host_file;
using test_support::TemporaryMachine;
using test_support::TmuxServer;

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class PcTerminalInTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxServer::installed()) GTEST_SKIP() << "tmux is missing";
    fs::copy_file(built_program("command"), machine_.path("c/COMMAND.COM"));
    fs::copy_file(built_program("pkunzip"), machine_.path("disks/one/PKUNZIP.EXE"));
    machine_.write_file("disks/one/.label", "FIRST\n");
    machine_.write_file("disks/two/.label", "SECOND\n");
    server_.emplace(machine_.directory());
  }

  // Starts pc once the pane's output is recorded; the shell says how pc ended and keeps the
  // terminal's modes for the test.
  void power_on() {
    const std::string pc = built_program("pc").string();
    const std::string folder = machine_.directory().string();
    ASSERT_TRUE(server_->start(80, 25,
                               "read go; echo $$ > " + folder + "/shell.pid; env -u DOS_KEYS -u "
                               "DOS_TRANSCRIPT LANG=C.UTF-8 TMPDIR=" + folder + " sh -c 'echo $$ > " + folder +
                               "/pc.pid; exec " + pc + " " + folder + "'; echo pc exit $?; stty -a > " +
                               folder + "/stty.txt; echo modes kept; sleep 60"));
    server_->tmux({"pipe-pane", "-o", "-t", "test", "cat >> " + machine_.path("raw.txt").string()});
    server_->send("Enter");
  }
  pid_t pc_process() const {
    return static_cast<pid_t>(std::stoi(read_host_file(machine_.path("pc.pid"))));
  }

  TemporaryMachine machine_{TemporaryMachine::fixed_and_floppy};
  std::optional<TmuxServer> server_;
};

TEST_F(PcTerminalInTerminal, ProgramsLeaveTheirOutputOnTheOneScreen) {
  machine_.write_program("c/HELLO.COM", "#!/bin/sh\nprintf 'hello from the host\\r\\n'\n");
  const std::string archive = machine_.path("disks/one/SET.ZIP").string();
  machine_.write_file("member.txt", "some text\n");
  ASSERT_EQ(test_support::run_host_program("zip", {"-j", "-q", archive,
                                                   machine_.path("member.txt").string()})
                .exit_status,
            0);
  power_on();
  ASSERT_TRUE(server_->wait_for("C:\\>")) << server_->capture();
  server_->send("hello");
  server_->send("Enter");
  ASSERT_TRUE(server_->wait_for("hello from the host")) << server_->capture();
  server_->send("A:\\PKUNZIP -v A:\\SET.ZIP");
  server_->send("Enter");
  const std::optional<std::string> listed = server_->wait_for("member.txt");
  ASSERT_TRUE(listed) << server_->capture();
  ASSERT_TRUE(server_->wait_for("\nC:\\>\n")) << server_->capture();
  // Both programs' output is above the prompt that came after them.
  const std::string screen = server_->capture();
  EXPECT_LT(screen.find("hello from the host"), screen.find("A:\\PKUNZIP"));
  EXPECT_LT(screen.find("member.txt"), screen.rfind("C:\\>"));

  server_->send("C-F4");
  for (int tries = 0; tries < 300 && server_->title() != "A: SECOND"; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(server_->title(), "A: SECOND");
  server_->send("C-F3");
  for (int tries = 0; tries < 300 && server_->title() != "A: empty"; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(server_->title(), "A: empty");

  server_->send("exit");
  server_->send("Enter");
  ASSERT_TRUE(server_->wait_for("pc exit 0")) << server_->capture();
  ASSERT_TRUE(server_->wait_for("modes kept")) << server_->capture();
  const std::string raw = read_host_file(machine_.path("raw.txt"));
  EXPECT_EQ(count_of(raw, "\033[?1049h"), 1u);
  EXPECT_EQ(count_of(raw, "\033[?1049l"), 1u);
}

// Whichever signal ends it, pc gives the terminal back: the alternate screen left, echo,
// canonical input and flow control on again. Ctrl-S before it is a key, not a stop.
TEST_F(PcTerminalInTerminal, EverySignalThatEndsItGivesTheTerminalBack) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGQUIT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    // A server of its own for each: the last one may still be on its way out.
    const fs::path folder = machine_.path("tmux-" + std::to_string(signal_number));
    fs::create_directory(folder);
    server_.emplace(folder);
    fs::remove(machine_.path("stty.txt"));
    power_on();
    ASSERT_TRUE(server_->wait_for("C:\\>")) << server_->capture();
    server_->send("C-s");
    server_->send("ver");
    ASSERT_TRUE(server_->wait_for("C:\\>ver")) << server_->capture();
    ASSERT_EQ(::kill(pc_process(), signal_number), 0);
    ASSERT_TRUE(server_->wait_for("modes kept")) << server_->capture();
    const std::string modes = read_host_file(machine_.path("stty.txt"));
    for (const char* mode : {" icanon", " echo ", " ixon"})
      EXPECT_NE(modes.find(mode), std::string::npos) << mode << " in\n" << modes;
    const std::string alternate =
        server_->tmux({"display-message", "-p", "-t", "test", "#{alternate_on}"}).standard_output;
    EXPECT_EQ(alternate, "0\n");
    EXPECT_EQ(server_->capture().find("C:\\>ver"), std::string::npos) << server_->capture();
    // Nor is the session's socket left behind.
    for (const auto& entry : fs::directory_iterator(machine_.directory()))
      EXPECT_FALSE(entry.path().filename().string().starts_with("dos-pc-")) << entry.path();
  }
}

}  // namespace
}  // namespace dos::session

// The built install program in a real terminal: tmux gives it an 80x25 pane (or a smaller one),
// the test types into it and reads what the pane shows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "dos/testing/test_run.h"
#include "dos/testing/test_tmux.h"
#include "install/sequence/testing/install_run.h"

namespace install {
namespace {

using dos::test_support::built_program;
using dos::test_support::run_host_program;
using dos::test_support::TmuxServer;
using program_test::InstallMachine;

// A tmux server of this test's own, its socket in the machine directory, so that nothing of
// the operator's sessions is touched; its one session runs install on MACHINE.
class InstallInTmux {
 public:
  InstallInTmux(const InstallMachine& machine, int columns, int rows)
      : server_(machine.directory()) {
    // The shell tells how install ended once the terminal is the operator's again, and keeps
    // the pane open for the test to read.
    started_ = server_.start(
        columns, rows,
        "env -u DOS_KEYS -u DOS_TRANSCRIPT -u DBPATH -u INFORMIXDIR -u DBCOLOR DOS_MACHINE='" +
            machine.directory().string() + "' COMSPEC='C:\\COMMAND.COM' '" +
            built_program("install").string() + "'; echo \"install exit $?\"; sleep 60");
  }

  bool started() const { return started_; }
  std::string capture() const { return server_.capture(); }
  void send(const std::string& key) const { server_.send(key); }

  // What the pane shows once it holds WANTED; none after ten seconds without it.
  std::optional<std::string> wait_for(std::string_view wanted) const {
    std::optional<std::string> seen = server_.wait_for(wanted);
    if (!seen) ADD_FAILURE() << "never saw \"" << wanted << "\"; last seen:\n" << capture();
    return seen;
  }

 private:
  TmuxServer server_;
  bool started_ = false;
};

class InstallTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run_host_program("tmux", {"-V"}).exit_status != 0) GTEST_SKIP() << "tmux is missing";
  }
};

TEST_F(InstallTerminalTest, AFreshInstallationInAnEightyByTwentyFiveTerminal) {
  InstallMachine machine;
  InstallInTmux terminal(machine, 80, 25);
  ASSERT_TRUE(terminal.started());

  const std::optional<std::string> title = terminal.wait_for("Enter Source Drive (A or B)");
  ASSERT_TRUE(title);
  EXPECT_NE(title->find("│  DVN Install System Copyright (C) DVN"), std::string::npos) << *title;
  EXPECT_NE(title->find("V3.1"), std::string::npos) << *title;
  EXPECT_NE(title->find("╔═══"), std::string::npos) << *title;
  EXPECT_NE(title->find("▓▓▓▓▓"), std::string::npos) << *title;

  for (const char* key : {"a", "c", "y"}) terminal.send(key);
  ASSERT_TRUE(terminal.wait_for("E)mpty Database or S)ample Database"));
  terminal.send("s");
  const std::optional<std::string> disk_prompt =
      terminal.wait_for("Enter disk labeled [ QVDISK2 ]");
  ASSERT_TRUE(disk_prompt);
  EXPECT_NE(disk_prompt->find("Quorvane Copyright (C) DVN"), std::string::npos) << *disk_prompt;
  EXPECT_NE(disk_prompt->find("V4.0"), std::string::npos) << *disk_prompt;
  EXPECT_NE(disk_prompt->find("Disk in drive A is [ QVDISK1 ]"), std::string::npos);
  terminal.send("C-F4");  // the host key that inserts the next disk
  terminal.send("Enter");

  // Each pause drops a key that is already waiting, so every Enter waits for its screen.
  for (const char* screen : {"You have the option of having the install", "If you choose MODIFY",
                             "If you choose EXAMPLE"}) {
    ASSERT_TRUE(terminal.wait_for(screen));
    terminal.send("Enter");
  }
  ASSERT_TRUE(terminal.wait_for("E)xamples or M)odify ? >"));
  terminal.send("m");

  const std::optional<std::string> closing =
      terminal.wait_for("Press Enter to reboot system, Esc to escape...");
  ASSERT_TRUE(closing);
  EXPECT_NE(closing->find("Please Remove the floppy from Drive A:"), std::string::npos);
  terminal.send("C-F3");  // the host key that takes the floppy out
  terminal.send("Enter");
  ASSERT_TRUE(terminal.wait_for("install exit 0"));

  EXPECT_EQ(machine.files().machine().state().restarts, 1u);
  EXPECT_NE(machine.files().read_file("c/AUTOEXEC.BAT").find(";C:\\QV\\BIN;"), std::string::npos);
  EXPECT_EQ(machine.files().read_file("c/QV/SAMPLE.DBS"), "the sample database");
}

TEST_F(InstallTerminalTest, ATerminalSmallerThan80By25IsRefusedOnOneLine) {
  InstallMachine machine;
  InstallInTmux terminal(machine, 70, 20);
  ASSERT_TRUE(terminal.started());
  const std::optional<std::string> pane = terminal.wait_for("install exit 1");
  ASSERT_TRUE(pane);
  EXPECT_NE(pane->find("terminal is 70x20; the DOS screen needs at least 80x25\ninstall exit 1"),
            std::string::npos)
      << *pane;
}

}  // namespace
}  // namespace install

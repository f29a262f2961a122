// The pages of headless runs of the built install program: the page that transcript-page makes
// of a whole installation, and the page that a failing end-to-end test leaves beside the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "install/sequence/testing/install_run.h"
#include "kit/pages/testing/page_test_support.h"

namespace install {
namespace {

namespace fs = std::filesystem;
using dos::test_support::ProgramEnvironment;
using dos::test_support::read_host_file;
using dos::test_support::run_host_program;
using dos::test_support::TemporaryDirectory;
using pages::test_support::count_of;
using pages::test_support::page_cell;
using pages::test_support::run_page_program;
using program_test::InstallMachine;
using program_test::InstallRun;
using program_test::read_transcript;

// A fresh installation from A to C over both disks, the boot files modified, then the reboot.
constexpr std::string_view fresh_installation =
    "acys{swap A}{Enter}{Enter}{Enter}{Enter}m{Enter}{eject A}{Enter}";

TEST(InstallRunPage, AWholeInstallationScreenByScreenInItsColours) {
  const InstallMachine machine;
  const InstallRun run = machine.run(fresh_installation);
  ASSERT_EQ(run.exit_status, 0) << run.standard_error;
  const fs::path page_file = machine.directory() / "transcript.html";
  const auto made = run_page_program({machine.transcript_file().string(), page_file.string()});
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  const std::string page = read_host_file(page_file);

  // Every screen of the transcript, in the contents too, and the records between them.
  const std::size_t screens = run.transcript.screens.size();
  ASSERT_GT(screens, 10u);
  EXPECT_EQ(count_of(page, "<div class=\"screen\""), screens);
  std::size_t delays = 0;
  for (const auto& screen : run.transcript.screens)
    delays += screen.heading.find(" delay ") != std::string::npos ? 1 : 0;
  EXPECT_EQ(count_of(page, "</a> <span class=\"reason\">key-wait</span>"), screens - 1 - delays);
  EXPECT_EQ(count_of(page, "</a> <span class=\"reason\">delay</span>"), delays);
  EXPECT_EQ(count_of(page, "<a href=\"#run-1-screen-" + std::to_string(screens) + "\">Screen " +
                               std::to_string(screens) + "</a> <span class=\"reason\">exit</span>"),
            1u);
  EXPECT_EQ(count_of(page, "<li class=\"key\">"), run.transcript.events_starting("@ key ").size());
  EXPECT_EQ(count_of(page, "<li class=\"run\">run <code>C:\\COMMAND.COM /cC:\\qv\\bin\\warmboot"),
            1u);
  EXPECT_EQ(count_of(page, "<li class=\"exit\">exit status 0</li>"), 1u);

  // The title screen as the operator saw it: white on blue in the title bar, yellow on blue in
  // the upper panel that asks for the source drive, the lower panel's frame dimmed to dark grey
  // and the cyan pattern between them.
  struct Cell {
    int column;
    int row;
    std::string_view text;
    std::string_view attribute;
    std::string_view classes;
  };
  for (const Cell& expected :
       {Cell{1, 1, "\u250C", "1F", "fgF bg1"}, Cell{4, 2, "D", "1F", "fgF bg1"},
        Cell{10, 8, "E", "1E", "fgE bg1"}, Cell{6, 6, "\u2554", "1F", "fgF bg1"},
        Cell{6, 16, "\u2554", "18", "fg8 bg1"}, Cell{1, 4, "\u2593", "13", "fg3 bg1"}}) {
    SCOPED_TRACE("column " + std::to_string(expected.column) + " row " +
                 std::to_string(expected.row));
    const auto cell = page_cell(page, 1, expected.column, expected.row);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text, expected.text);
    EXPECT_EQ(cell->attribute, expected.attribute);
    EXPECT_EQ(cell->classes, expected.classes);
  }
  for (const std::string_view colour :
       {".fgF{color:#FFFFFF}", ".fgE{color:#FFFF55}", ".fg8{color:#555555}", ".fg3{color:#00AAAA}",
        ".bg1{background-color:#0000AA}"}) {
    EXPECT_EQ(count_of(page, colour), 1u) << colour;
  }
  // The source drive prompt waits at column 57 of row 8.
  EXPECT_EQ(run.transcript.screens.front().heading, "=== screen 1 key-wait cursor 57,8");
  EXPECT_TRUE(page_cell(page, 1, 57, 8)->cursor);
}

// The variable that makes this program register OnPurpose.AFailingInstallation, which runs
// install and then fails (or passes, when the value is "pass").
constexpr const char* on_purpose_variable = "INSTALL_RUN_PAGE_ON_PURPOSE";

class AFailingInstallation : public ::testing::Test {
 public:
  void TestBody() override {
    const InstallMachine machine;
    const InstallRun run = machine.run("ac{Esc}");
    EXPECT_EQ(run.exit_status, 0) << run.standard_error;
    if (std::string_view(std::getenv(on_purpose_variable)) != "pass") ADD_FAILURE() << "on purpose";
  }
};

// Registered only in the run of this program that KeptBesideTheLog starts, so that ctest never
// lists it.
[[maybe_unused]] const bool on_purpose_registered = [] {
  if (std::getenv(on_purpose_variable) == nullptr) return false;
  ::testing::RegisterTest("OnPurpose", "AFailingInstallation", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> ::testing::Test* { return new AFailingInstallation; });
  return true;
}();

TEST(InstallRunPage, FailingInstallRunPageKeptBesideTheLogOnlyWhenTheTestFails) {
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "failing" : "passing");
    const TemporaryDirectory logs("test-logs");
    const auto finished = run_host_program(
        fs::read_symlink("/proc/self/exe"), {"--gtest_filter=OnPurpose.AFailingInstallation"},
        ProgramEnvironment::inherited({{on_purpose_variable, fails ? "fail" : "pass"},
                                       {"SUITE_TEST_LOGS", logs.path().string()}}));
    ASSERT_EQ(finished.exit_status, fails ? 1 : 0) << finished.standard_output;
    const fs::path kept = logs.path() / "OnPurpose.AFailingInstallation.transcript.txt";
    const fs::path page = logs.path() / "OnPurpose.AFailingInstallation.transcript.html";
    if (!fails) {
      EXPECT_TRUE(fs::is_empty(logs.path()));
      continue;
    }
    EXPECT_NE(finished.standard_output.find("page of the failing run: " + page.string()),
              std::string::npos)
        << finished.standard_output;
    const std::size_t screens = read_transcript(read_host_file(kept)).screens.size();
    EXPECT_EQ(screens, 4u);
    EXPECT_EQ(count_of(read_host_file(page), "<div class=\"screen\""), screens);
  }
}

}  // namespace
}  // namespace install

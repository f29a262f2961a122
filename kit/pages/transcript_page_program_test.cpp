// The built transcript-page on real transcripts of the panel probe, an installer program that
// shows the title screen and both panels, and on transcripts that do not parse.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_run_page.h"
#include "kit/pages/testing/page_test_support.h"

namespace pages {
namespace {

namespace fs = std::filesystem;
using dos::test_support::keep_failing_run_page;
using dos::test_support::read_host_file;
using dos::test_support::ScopedVariable;
using dos::test_support::TemporaryDirectory;
using dos::test_support::TemporaryMachine;
using test_support::count_of;
using test_support::page_cell;
using test_support::record_probe_run;
using test_support::run_page_program;

class TranscriptPageProgramProbePage : public ::testing::Test {
 protected:
  void SetUp() override { transcript_ = record_probe_run(machine_); }
  void TearDown() override {
    if (HasFailure()) {
      const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
      std::cout << keep_failing_run_page(transcript_,
                                         std::string(test->test_suite_name()) + "." + test->name())
                << "\n";
    }
  }
  fs::path page_file() const { return machine_.directory() / "transcript.html"; }

  TemporaryMachine machine_;
  fs::path transcript_;
};

TEST_F(TranscriptPageProgramProbePage, EveryScreenInItsColoursWithTheKeysBetween) {
  const auto made = run_page_program({transcript_.string(), page_file().string()});
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  const std::string page = read_host_file(page_file());

  EXPECT_EQ(count_of(page, "<div class=\"screen\""), 9u);
  EXPECT_EQ(count_of(page, "</a> <span class=\"reason\">key-wait</span>"), 7u);
  EXPECT_EQ(count_of(page, "</a> <span class=\"reason\">delay</span>"), 1u);
  EXPECT_EQ(count_of(page,
                     "<a href=\"#run-1-screen-9\">Screen 9</a> <span "
                     "class=\"reason\">exit</span>"),
            1u);

  // "Lower panel" in the lower panel of the first screen: yellow on blue.
  const auto letter = page_cell(page, 1, 10, 17);
  ASSERT_TRUE(letter);
  EXPECT_EQ(letter->text, "L");
  EXPECT_EQ(letter->attribute, "1E");
  EXPECT_EQ(letter->classes, "fgE bg1");
  EXPECT_NE(page.find(".fgE{color:#FFFF55}"), std::string::npos);
  EXPECT_NE(page.find(".bg1{background-color:#0000AA}"), std::string::npos);
  // The title bar's corner and the dimmed frame of the upper panel.
  EXPECT_EQ(page_cell(page, 1, 1, 1)->text, "\u250C");
  EXPECT_EQ(page_cell(page, 1, 1, 1)->attribute, "1F");
  EXPECT_EQ(page_cell(page, 1, 6, 6)->attribute, "18");
  EXPECT_EQ(page_cell(page, 1, 6, 6)->text, "\u2554");

  // The probe waits at column 7 of row 18 for the first key.
  EXPECT_NE(page.find("cursor 7,18"), std::string::npos);
  EXPECT_TRUE(page_cell(page, 1, 7, 18)->cursor);
  EXPECT_FALSE(page_cell(page, 1, 8, 18)->cursor);

  for (const char* event :
       {"<li class=\"sound\">sound 50\u2013500 Hz</li>", "<li class=\"key\">key <kbd>x</kbd></li>",
        "<li class=\"key\">key <kbd>{F1}</kbd></li>", "<li class=\"key\">key <kbd>&lt;</kbd></li>",
        "<li class=\"key\">key <kbd>&amp;</kbd></li>",
        "<li class=\"key\">key <kbd>&quot;</kbd></li>", "<li class=\"delay\">delay 500 ms</li>",
        "<li class=\"exit\">exit status 0</li>"}) {
    EXPECT_EQ(count_of(page, event), 1u) << event;
  }
}

TEST_F(TranscriptPageProgramProbePage, OneScreenOnly) {
  const auto made = run_page_program({"--screen", "3", transcript_.string()});
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;
  const std::string& page = made.standard_output;
  EXPECT_EQ(count_of(page, "<div class=\"screen\""), 1u);
  EXPECT_NE(page.find("<title>transcript.txt, screen 3</title>"), std::string::npos);
  EXPECT_NE(page.find("id=\"run-1-screen-3\""), std::string::npos);
  // The key that answered screen 3 follows it; the tone before screen 1 does not.
  EXPECT_NE(page.find("<li class=\"key\">key <kbd>&lt;</kbd></li>"), std::string::npos);
  EXPECT_EQ(page.find("class=\"sound\""), std::string::npos);

  const auto missing = run_page_program({"--screen", "99", transcript_.string()});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_NE(missing.standard_error.find("has no screen 99"), std::string::npos)
      << missing.standard_error;
}

TEST(TranscriptPageProgram, ATranscriptThatDoesNotParseNamesItsLine) {
  TemporaryMachine machine;
  const fs::path transcript = record_probe_run(machine);
  std::string text = read_host_file(transcript);
  const std::size_t third_line = text.find('\n', text.find('\n') + 1) + 1;
  text.insert(third_line, "<b>");  // the first row of screen 1, now 83 characters
  machine.write_file("broken.txt", text);
  const fs::path page = machine.path("broken.html");

  const auto made = run_page_program({machine.path("broken.txt").string(), page.string()});
  EXPECT_EQ(made.exit_status, 1);
  EXPECT_NE(made.standard_error.find("broken.txt, line 3: a screen row of 80 characters"),
            std::string::npos)
      << made.standard_error;
  EXPECT_FALSE(fs::exists(page));

  for (const fs::path& unreadable : {machine.path("none.txt"), machine.directory()}) {
    const auto refused = run_page_program({unreadable.string()});
    EXPECT_EQ(refused.exit_status, 1) << unreadable;
    EXPECT_NE(refused.standard_error.find("cannot read " + unreadable.string()), std::string::npos)
        << refused.standard_error;
  }
  const auto misused = run_page_program({"--screen"});
  EXPECT_EQ(misused.exit_status, 2);
  EXPECT_NE(misused.standard_error.find("usage: transcript-page"), std::string::npos);
}

// A page that would go nowhere, or over its own transcript, is refused before anything is read
// or written.
TEST(TranscriptPageProgram, RefusesAPageThatIsADirectoryOrTheTranscript) {
  TemporaryMachine machine;
  const fs::path transcript = record_probe_run(machine);
  const std::string recorded = read_host_file(transcript);
  fs::create_directories(machine.path("pages"));
  fs::create_symlink(transcript, machine.path("linked.txt"));
  const struct {
    std::string page;
    std::string says;
  } cases[] = {
      {machine.path("pages").string(), "is a directory"},
      {machine.path("pages").string() + "/", "is a directory"},
      {machine.path("missing").string() + "/", "is a directory"},
      {transcript.string(), "is the transcript itself"},
      {machine.path("linked.txt").string(), "is the transcript itself"},
      {(machine.path("pages") / ".." / transcript.filename()).string(), "is the transcript itself"},
  };
  for (const auto& test : cases) {
    const auto refused = run_page_program({transcript.string(), test.page});
    EXPECT_EQ(refused.exit_status, 1) << test.page;
    EXPECT_NE(refused.standard_error.find(test.page + " " + test.says), std::string::npos)
        << refused.standard_error;
    EXPECT_EQ(read_host_file(transcript), recorded) << test.page;
    EXPECT_TRUE(fs::is_empty(machine.path("pages"))) << test.page;
  }
}

TEST(TranscriptPageProgram, HelpPrintsTheUsageAndSucceeds) {
  for (const std::string option : {"--help", "-h"}) {
    const auto helped = run_page_program({option});
    EXPECT_EQ(helped.exit_status, 0) << helped.standard_error;
    EXPECT_TRUE(helped.standard_output.starts_with("usage: transcript-page"))
        << helped.standard_output;
  }
}

TEST(TranscriptPageProgramFailingRunPage, KeptBesideTheTestLog) {
  TemporaryMachine machine;
  const fs::path transcript = record_probe_run(machine);
  const TemporaryDirectory logs("test-logs");
  const ScopedVariable logs_here("SUITE_TEST_LOGS", logs.path().string());

  const std::string said = keep_failing_run_page(transcript, "Suite.Case/2");
  const fs::path page = logs.path() / "Suite.Case_2.transcript.html";
  EXPECT_EQ(said, "page of the failing run: " + page.string());
  EXPECT_EQ(read_host_file(logs.path() / "Suite.Case_2.transcript.txt"),
            read_host_file(transcript));
  EXPECT_EQ(count_of(read_host_file(page), "<div class=\"screen\""), 9u);

  EXPECT_NE(keep_failing_run_page(machine.path("none.txt"), "Suite.None")
                .find("no transcript of the failing run"),
            std::string::npos);
}

}  // namespace
}  // namespace pages

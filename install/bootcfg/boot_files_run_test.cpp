// Runs the boot file editor as the installer runs it, on temporary machines: a small program
// (boot_files_probe) with a key script, reading the transcript and the files it leaves on C.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/testing/test_kills.h"
#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "dos/testing/test_transcript.h"
#include "install/bootcfg/autoexec_rewrite.h"

namespace install {
namespace {

namespace fs = std::filesystem;

using dos::test_support::built_program;
using dos::test_support::ProgramEnvironment;
using dos::test_support::read_transcript_file;
using dos::test_support::run_host_program;
using dos::test_support::TemporaryMachine;
using dos::test_support::Transcript;
using dos::test_support::TranscriptScreen;
using Finished = dos::test_support::HostProgramRun;
using Lines = std::vector<std::string>;

// The three pauses of the explanation, then the mode.
constexpr const char* modify_keys = "{Enter}{Enter}{Enter}m";
constexpr const char* example_keys = "{Enter}{Enter}{Enter}e";
constexpr const char* title = "DVN Install System ";

// A text file as the editor writes it: CR LF after each line and one Ctrl-Z after the last.
std::string dos_file(const Lines& lines) {
  std::string contents;
  for (const std::string& line : lines) contents += line + "\r\n";
  return contents + "\x1A";
}

Lines with_block(Lines lines, char drive, bool monochrome = false) {
  for (const Text& line : configuration_block(drive, monochrome)) lines.emplace_back(line.view());
  return lines;
}

std::string numbered_lines(int count) {
  std::string contents;
  for (int index = 0; index < count; ++index) {
    contents += "REM operator's line " + std::to_string(100000 + index) + "\r\n";
  }
  return contents;
}

// The text of the upper panel's window (rows 7 to 13) and of the lower one's (17 to 22), each
// row between the frame lines and without the blanks at its end.
Lines upper_panel(const TranscriptScreen& screen) {
  return screen.framed_rows(7, 13);
}
Lines lower_panel(const TranscriptScreen& screen) {
  return screen.framed_rows(17, 22);
}

Lines notice(const std::string& heading, const std::string& failure) {
  return {heading,
          "",
          failure,
          "   Manual Configuration will be required.",
          "     *** Press Any Key To Continue ***",
          ""};
}

class BootFilesRun : public ::testing::Test {
 protected:
  explicit BootFilesRun(std::string_view machine_ini = TemporaryMachine::one_fixed_drive)
      : machine_(machine_ini) {}

  Finished run_editor(const std::string& keys, const Lines& tail = {"C"},
                      dos::test_support::KillAfter kill_after = {}) {
    return run_host_program(
        built_program("boot_files_probe"), tail,
        ProgramEnvironment::inherited({{"DOS_MACHINE", machine_.directory().string()},
                                       {"DOS_KEYS", keys},
                                       {"DOS_TRANSCRIPT", transcript_file().string()},
                                       {"COMSPEC", "C:\\COMMAND.COM"}}),
        {}, kill_after);
  }
  fs::path transcript_file() const { return machine_.directory() / "transcript.txt"; }
  // The screens at the operator's turns (key waits and the exit); the screens recorded at the
  // stages' delays are left out, as the delays_test below reads them.
  Transcript transcript() const {
    Transcript run = read_transcript_file(transcript_file());
    std::erase_if(run.screens, [](const TranscriptScreen& screen) {
      return screen.heading.find(" delay ") != std::string::npos;
    });
    return run;
  }
  Transcript whole_transcript() const { return read_transcript_file(transcript_file()); }
  void start_new_transcript() const { fs::remove(transcript_file()); }

  std::string file(std::string_view name) const {
    return machine_.read_file("c/" + std::string(name));
  }
  void put(std::string_view name, std::string_view contents) const {
    machine_.write_file("c/" + std::string(name), contents);
  }
  // The names on drive C that DOS programs see.
  Lines dos_names() const {
    Lines names;
    for (const auto& entry : fs::directory_iterator(machine_.path("c"))) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with('.')) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The lower panel as the key wait of the Nth notice found it (from 1).
  Lines notice_screen(const Transcript& run, std::size_t notice) const {
    // Four key waits come before the first notice: three pauses and the mode.
    const std::size_t index = 3 + notice;
    if (run.screens.size() <= index) return {};
    return lower_panel(run.screens[index]);
  }

  TemporaryMachine machine_;
};

const std::string original_autoexec = "@ECHO OFF\r\nPATH C:\\DOS;C:\\QV\\BIN\r\n";
const std::string original_config = "FILES=20\r\nDEVICE=C:\\DOS\\HIMEM.SYS\r\n";
const std::string edited_config = dos_file(
    {"FILES=45", "DEVICE=C:\\DOS\\HIMEM.SYS", "BUFFERS=7", "SHELL=C:\\COMMAND.COM /E:1112 /P"});

std::string edited_autoexec(char drive) {
  const std::string letter(1, drive);
  return dos_file(with_block({"@ECHO OFF", "PATH C:\\DOS;" + letter + ":\\QV\\BIN;" + letter +
                                               ":\\QV\\APPS;" + letter + ":\\INFORMIX\\BIN"},
                             drive));
}

// What stays on screen during the stages' delays is recorded at each delay: the progress of
// each boot file while its stage pauses.
TEST_F(BootFilesRun, EachStageDelayRecordsTheProgressOnScreen) {
  put("AUTOEXEC.BAT", original_autoexec);
  put("CONFIG.SYS", original_config);
  ASSERT_EQ(run_editor(modify_keys).exit_status, 0);
  std::vector<Lines> delay_panels;
  for (const TranscriptScreen& screen : whole_transcript().screens) {
    if (screen.heading.find(" delay ") != std::string::npos)
      delay_panels.push_back(lower_panel(screen));
  }
  ASSERT_EQ(delay_panels.size(), 3u);
  EXPECT_EQ(delay_panels.back(),
            (Lines{"   Modifying CONFIG.SYS", "   Updating FILES Statement...",
                   "   Adding BUFFERS Statement...", "   Adding SHELL Statement...",
                   "   Done Modifying CONFIG.SYS", ""}));
}

TEST_F(BootFilesRun, ModifyBacksUpAndRewritesBothFilesAndASecondRunKeepsThem) {
  put("AUTOEXEC.BAT", original_autoexec);
  put("CONFIG.SYS", original_config);
  const Finished first = run_editor(modify_keys);
  ASSERT_EQ(first.exit_status, 0) << first.standard_error;
  EXPECT_EQ(file("AUTOEXEC.QV"), original_autoexec);
  EXPECT_EQ(file("CONFIG.QV"), original_config);
  EXPECT_EQ(file("AUTOEXEC.BAT"), edited_autoexec('C'));
  EXPECT_EQ(file("CONFIG.SYS"), edited_config);
  EXPECT_EQ(dos_names(), (Lines{"AUTOEXEC.BAT", "AUTOEXEC.QV", "CONFIG.QV", "CONFIG.SYS"}));

  const Transcript run = transcript();
  EXPECT_EQ(run.events, (Lines{"@ sound 50-500", "@ key {Enter}", "@ key {Enter}", "@ key {Enter}",
                               "@ sound 50-500", "@ key m", "@ delay 500", "@ delay 2000",
                               "@ delay 3000", "@ exit 0"}));
  ASSERT_EQ(run.screens.size(), 5u);
  EXPECT_EQ(upper_panel(run.screens[3]),
            (Lines{"", "   Realize that if you select EXAMPLE, you MUST apply the",
                   "   changes contained in these example files BEFORE attempting",
                   std::string("   to run ") + title + ".", "",
                   "   Do you wish to create E)xamples or M)odify ? >", ""}));
  const TranscriptScreen& last = run.screens.back();
  EXPECT_EQ(upper_panel(last)[0], "   reboot_needed 1 quit 0");
  EXPECT_EQ(lower_panel(last),
            (Lines{"   Updating FILES Statement...", "   Adding BUFFERS Statement...",
                   "   Adding SHELL Statement...", "   Done Modifying CONFIG.SYS", "", ""}));

  // The second run backs up what the first one wrote, and its block replaces the old one.
  const Finished second = run_editor(modify_keys);
  ASSERT_EQ(second.exit_status, 0) << second.standard_error;
  EXPECT_EQ(file("AUTOEXEC.QV"), edited_autoexec('C'));
  EXPECT_EQ(file("CONFIG.QV"), edited_config);
  EXPECT_EQ(file("AUTOEXEC.BAT"), edited_autoexec('C'));
  EXPECT_EQ(file("CONFIG.SYS"), edited_config);
}

class BootFilesRunMonochrome : public BootFilesRun {
 protected:
  BootFilesRunMonochrome() : BootFilesRun("[drives]\nc = c\nd = d\n[machine]\nvideo_mode = 7\n") {}
};

TEST_F(BootFilesRunMonochrome, ExampleLeavesTheBootFilesAndWritesEditedCopies) {
  put("AUTOEXEC.BAT", original_autoexec);
  put("CONFIG.SYS", original_config);
  // Lower case counts; Esc, Enter, x and Right (0, 4Dh, the code of M) are ignored.
  const Finished finished = run_editor("{Enter}{Enter}{Enter}x{Esc}{Right}{Enter}e", {"D"});
  ASSERT_EQ(finished.exit_status, 0) << finished.standard_error;
  EXPECT_EQ(file("AUTOEXEC.BAT"), original_autoexec);
  EXPECT_EQ(file("CONFIG.SYS"), original_config);
  EXPECT_EQ(
      file("AUTOEXEC.QV"),
      dos_file(with_block({"@ECHO OFF", "PATH C:\\DOS;D:\\QV\\BIN;D:\\QV\\APPS;D:\\INFORMIX\\BIN"},
                          'D', true)));
  EXPECT_EQ(file("CONFIG.QV"), edited_config);
  EXPECT_TRUE(fs::is_empty(machine_.path("d")));
  const Transcript run = transcript();
  EXPECT_EQ(upper_panel(run.screens.back())[0], "   reboot_needed 0 quit 0");
  EXPECT_EQ(lower_panel(run.screens.back())[3], "   Done Creating CONFIG.QV");
}

TEST_F(BootFilesRun, ARefusedBlockLeavesAutoexecForManualConfiguration) {
  const std::string refused = "ECHO OFF\r\nSET INFORMIXDIR=C:\\INFORMIX\r\n";
  put("AUTOEXEC.BAT", refused);
  put("CONFIG.SYS", original_config);
  const Finished finished = run_editor(std::string(example_keys) + "{F1}");
  ASSERT_EQ(finished.exit_status, 0) << finished.standard_error;
  EXPECT_EQ(file("AUTOEXEC.BAT"), refused);
  EXPECT_EQ(file("AUTOEXEC.QV"), refused);  // the plain copy
  EXPECT_EQ(file("CONFIG.QV"), edited_config);
  const Transcript run = transcript();
  EXPECT_EQ(notice_screen(run, 1),
            notice("   Error! : Verifying C:\\AUTOEXEC.BAT",
                   std::string("    User Modified ") + title + " Configuration"));
  // The upper panel keeps the question and its echoed answer under the dimmed frame.
  EXPECT_EQ(upper_panel(run.screens[4])[5], "   Do you wish to create E)xamples or M)odify ? > E");

  // In Modify mode the boot file stays as it was too.
  start_new_transcript();
  const Finished modify = run_editor(std::string(modify_keys) + "x");
  ASSERT_EQ(modify.exit_status, 0) << modify.standard_error;
  EXPECT_EQ(file("AUTOEXEC.BAT"), refused);
  EXPECT_EQ(file("AUTOEXEC.QV"), refused);
  EXPECT_EQ(notice_screen(transcript(), 1)[0], "   Error! : Verifying C:\\AUTOEXEC.QV");
}

TEST_F(BootFilesRun, AStartOfOurBlockThatNeverEndsIsRefusedInEveryRun) {
  // The markers are in order, but the end is another product's: rewritten, the file would lose
  // every line after the start, and a second run would back up what was left.
  const std::string unclosed =
      "rem **** Start of Quorvane Configuration ****\r\nset informixdir=c:\\informix\r\n"
      "rem **** End of Other Configuration ****\r\nECHO THE OPERATOR'S LINE\r\n";
  put("AUTOEXEC.BAT", unclosed);
  put("CONFIG.SYS", original_config);
  for (int run = 1; run <= 2; ++run) {
    start_new_transcript();
    const Finished finished = run_editor(std::string(modify_keys) + "x");
    ASSERT_EQ(finished.exit_status, 0) << finished.standard_error;
    EXPECT_EQ(file("AUTOEXEC.BAT"), unclosed) << "run " << run;
    EXPECT_EQ(file("AUTOEXEC.QV"), unclosed) << "run " << run;
    EXPECT_EQ(notice_screen(transcript(), 1)[0], "   Error! : Verifying C:\\AUTOEXEC.QV");
  }
  EXPECT_EQ(file("CONFIG.SYS"), edited_config);
}

TEST_F(BootFilesRun, MissingBootFilesGiveBothNoticesAndCreateNothing) {
  const Finished finished = run_editor(std::string(modify_keys) + "xy");
  ASSERT_EQ(finished.exit_status, 0) << finished.standard_error;
  EXPECT_EQ(dos_names(), Lines{});
  const Transcript run = transcript();
  EXPECT_EQ(notice_screen(run, 1),
            notice("   Error! : Modifying AUTOEXEC.BAT", "            Could not find file"));
  EXPECT_EQ(notice_screen(run, 2),
            notice("   Error! : Modifying CONFIG.SYS", "            Could not modify file"));
  const TranscriptScreen& last = run.screens.back();
  EXPECT_EQ(upper_panel(last)[0], "   reboot_needed 1 quit 0");
  EXPECT_EQ(lower_panel(last)[3], "   Done Modifying CONFIG.SYS");
}

TEST_F(BootFilesRun, WithoutItsBuffersTheEditorChangesNoFile) {
  put("AUTOEXEC.BAT", original_autoexec);
  put("CONFIG.SYS", original_config);
  const Finished finished =
      run_editor(std::string(modify_keys) + "x", {"C", "heap-taken", "50000"});
  ASSERT_EQ(finished.exit_status, 0) << finished.standard_error;
  EXPECT_EQ(dos_names(), (Lines{"AUTOEXEC.BAT", "CONFIG.SYS"}));
  EXPECT_EQ(file("AUTOEXEC.BAT"), original_autoexec);
  const Transcript run = transcript();
  EXPECT_EQ(notice_screen(run, 1),
            notice("   Error! : Modifying AUTOEXEC.BAT", "            Not enough memory"));
  EXPECT_EQ(upper_panel(run.screens.back())[0], "   reboot_needed 1 quit 0");
}

TEST_F(BootFilesRun, UnableToOpenTheSourceHaltsAndLeavesTheBootFile) {
  put("AUTOEXEC.BAT", original_autoexec);
  put("CONFIG.SYS", original_config);
  // The first opening is the block check's; the second is the rewrite's.
  const Finished finished =
      run_editor(std::string(modify_keys) + "x", {"C", "refuse-open", "C:\\AUTOEXEC.QV", "2"});
  EXPECT_EQ(finished.exit_status, 1) << finished.standard_error;
  EXPECT_EQ(file("AUTOEXEC.BAT"), original_autoexec);
  EXPECT_EQ(file("CONFIG.SYS"), original_config);
  const Transcript run = transcript();
  ASSERT_GE(run.screens.size(), 2u);
  const Lines halted = upper_panel(run.screens[run.screens.size() - 2]);
  EXPECT_EQ(halted[2], "   Unable to Open C:\\AUTOEXEC.QV (1)");
  EXPECT_EQ(halted[3], "   INSTALL Halting... Press Any Key...");
  EXPECT_EQ(run.events.back(), "@ exit 1");
}

TEST_F(BootFilesRun, UnableToCreateTheTargetHaltsAndLeavesTheBootFile) {
  put("AUTOEXEC.BAT", original_autoexec);
  put("CONFIG.SYS", original_config);
  const Finished finished =
      run_editor(std::string(modify_keys) + "x", {"C", "refuse-replacement", "C:\\CONFIG.SYS"});
  EXPECT_EQ(finished.exit_status, 1) << finished.standard_error;
  EXPECT_EQ(file("AUTOEXEC.BAT"), edited_autoexec('C'));
  EXPECT_EQ(file("CONFIG.SYS"), original_config);
  EXPECT_EQ(file("CONFIG.QV"), original_config);
  const Transcript run = transcript();
  ASSERT_GE(run.screens.size(), 2u);
  EXPECT_EQ(upper_panel(run.screens[run.screens.size() - 2])[2],
            "   Unable to Open C:\\CONFIG.SYS (2)");
  EXPECT_EQ(run.events.back(), "@ exit 1");
}

// The files as an operator's editor may have left them: LF or CR alone ending lines, and no
// write permission. The interpreter reads them line by line all the same, and so does the
// editor; what it writes has CR LF line ends.
TEST_F(BootFilesRun, ReadsLfAndCrLineEndsAndReadOnlyFilesAsTheMachineDoes) {
  struct Case {
    const char* what;
    std::string autoexec;
    std::string config;
    bool read_only;
  };
  const Case cases[] = {
      {"LF", "@ECHO OFF\nPATH C:\\DOS\nECHO LAST\n", "FILES=20\nDEVICE=C:\\HIMEM.SYS\n", false},
      {"CR", "@ECHO OFF\rPATH C:\\DOS\rECHO LAST", "FILES=20\rDEVICE=C:\\HIMEM.SYS\r", false},
      {"read-only", "@ECHO OFF\r\nPATH C:\\DOS\r\nECHO LAST\r\n",
       "FILES=20\r\nDEVICE=C:\\HIMEM.SYS\r\n", true},
  };
  const std::string autoexec_made = dos_file(with_block(
      {"@ECHO OFF", "PATH C:\\DOS;C:\\QV\\BIN;C:\\QV\\APPS;C:\\INFORMIX\\BIN", "ECHO LAST"}, 'C'));
  const std::string config_made = dos_file(
      {"FILES=45", "DEVICE=C:\\HIMEM.SYS", "BUFFERS=7", "SHELL=C:\\COMMAND.COM /E:1112 /P"});
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    fs::remove_all(machine_.path("c"));
    put("AUTOEXEC.BAT", test.autoexec);
    put("CONFIG.SYS", test.config);
    if (test.read_only) {
      for (const char* name : {"AUTOEXEC.BAT", "CONFIG.SYS"}) {
        fs::permissions(machine_.path("c") / name,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
      }
    }
    start_new_transcript();
    const Finished finished = run_editor(std::string(example_keys) + "x");
    ASSERT_EQ(finished.exit_status, 0) << finished.standard_error;
    EXPECT_EQ(file("AUTOEXEC.BAT"), test.autoexec);
    EXPECT_EQ(file("CONFIG.SYS"), test.config);
    EXPECT_EQ(file("AUTOEXEC.QV"), autoexec_made);
    EXPECT_EQ(file("CONFIG.QV"), config_made);
    EXPECT_EQ(lower_panel(transcript().screens.back())[3], "   Done Creating CONFIG.QV");
  }

  // In Modify mode the backups are the files as they were, and the new files replace them.
  fs::remove_all(machine_.path("c"));
  put("AUTOEXEC.BAT", cases[0].autoexec);
  put("CONFIG.SYS", cases[0].config);
  ASSERT_EQ(run_editor(modify_keys).exit_status, 0);
  EXPECT_EQ(file("AUTOEXEC.QV"), cases[0].autoexec);
  EXPECT_EQ(file("AUTOEXEC.BAT"), autoexec_made);
  EXPECT_EQ(file("CONFIG.SYS"), config_made);
}

// A PATH statement that DOS would cut: the two warning lines are in the lower panel when the
// stage's delay begins, also when more PATH statements follow it.
TEST_F(BootFilesRun, ThePathWarningIsInViewWhenTheStageWaits) {
  const std::string long_path = "PATH C:\\" + std::string(83, 'L');
  const std::string warning_path = "Path in C:\\AUTOEXEC.QV Will Be Truncated by DOS...";
  const std::string warning_review =
      std::string("Review path before running ") + title + " applications...";
  struct Case {
    std::string autoexec;
    bool warns;
  };
  const Case cases[] = {
      {long_path + "\r\n", true},
      {long_path + "\r\nPATH %PATH%;C:\\A\r\nSET PATH=C:\\B\r\nPATH C:\\C\r\n", true},
      {"PATH C:\\" + std::string(40, 'S') + "\r\n", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.autoexec);
    put("AUTOEXEC.BAT", test.autoexec);
    put("CONFIG.SYS", original_config);
    start_new_transcript();
    const Finished finished = run_editor(example_keys, {"C"});
    ASSERT_EQ(finished.exit_status, 0) << finished.standard_error;
    // The screen recorded when the stage's delay begins.
    const Transcript run = whole_transcript();
    const auto at_delay = std::find_if(run.screens.begin(), run.screens.end(),
                                       [](const TranscriptScreen& screen) {
                                         return screen.heading.find(" delay ") != std::string::npos &&
                                                screen.shows("Done Creating AUTOEXEC.QV");
                                       });
    ASSERT_NE(at_delay, run.screens.end());
    const Lines panel = lower_panel(*at_delay);
    EXPECT_EQ(panel.back(), "");
    EXPECT_EQ(panel[panel.size() - 2], "   Done Creating AUTOEXEC.QV");
    const bool shown = std::find(panel.begin(), panel.end(), warning_path) != panel.end() &&
                       std::find(panel.begin(), panel.end(), warning_review) != panel.end();
    EXPECT_EQ(shown, test.warns);
  }
}

TEST_F(BootFilesRun, AKillDuringTheRewriteLeavesTheBootFileAsItWas) {
  const std::string large = numbered_lines(2000);  // the rewrite writes its buffer twice
  put("AUTOEXEC.BAT", large);
  put("CONFIG.SYS", original_config);
  const Finished killed = run_editor(modify_keys, {"C", "kill-in-write", "C:\\AUTOEXEC.BAT"});
  EXPECT_EQ(killed.signal, SIGKILL) << killed.standard_error;
  EXPECT_EQ(file("AUTOEXEC.BAT"), large);
  EXPECT_EQ(file("AUTOEXEC.QV"), large);
  EXPECT_EQ(dos_names(), (Lines{"AUTOEXEC.BAT", "AUTOEXEC.QV", "CONFIG.SYS"}));

  // What the killed run left half written stays out of the way of the next run.
  const Finished again = run_editor(modify_keys);
  ASSERT_EQ(again.exit_status, 0) << again.standard_error;
  EXPECT_TRUE(file("AUTOEXEC.BAT").starts_with(large));
  EXPECT_TRUE(
      file("AUTOEXEC.BAT").ends_with("rem **** End of Quorvane Configuration ****\r\n\x1A"));
}

// Killed at seeded moments while it backs up and rewrites boot files of 20,000 lines each (twice
// as many in each next round), the editor leaves each boot file as it was or complete, and the repeated Modify writes the
// boot files of one run that was never stopped, or of two when the killed one had put a file
// in place, with nothing else left. The backups are made by the installer's file copy, which
// writes its destination in place, so a kill during a backup may leave it cut short; the boot
// file it copies is untouched then, and the repeated run makes the backup whole.
TEST_F(BootFilesRun, AKillAtAnyMomentLeavesEachFileAsItWasOrComplete) {
  std::string autoexec;
  std::string config;
  const auto set_up = [&] {
    fs::remove_all(machine_.path("c"));
    put("AUTOEXEC.BAT", autoexec);
    put("CONFIG.SYS", config);
    start_new_transcript();
  };
  const auto replacement_or_backup = [](std::string_view path) {
    return path.starts_with('.') || path.ends_with(".QV");
  };
  dos::test_support::HostFiles before;
  dos::test_support::HostFiles after;
  dos::test_support::HostFiles twice;
  dos::test_support::KillRounds rounds;
  rounds.seed = 3;
  rounds.kills = 8;
  rounds.span_of = [&](int doublings) {
    autoexec = numbered_lines(20000 << doublings);
    config = "FILES=20\r\n" + numbered_lines(20000 << doublings);
    set_up();
    before = dos::test_support::host_files(machine_.path("c"));
    const std::chrono::microseconds span = dos::test_support::quickest_time_of(3, [&] {
      set_up();
      ASSERT_EQ(run_editor(modify_keys).exit_status, 0);
    });
    after = dos::test_support::host_files(machine_.path("c"));
    EXPECT_EQ(after.size(), 4u);
    start_new_transcript();
    EXPECT_EQ(run_editor(modify_keys).exit_status, 0);
    twice = dos::test_support::host_files(machine_.path("c"));
    return span;
  };
  rounds.killed_run = [&](const dos::test_support::Kill& kill) {
    SCOPED_TRACE(kill.text());
    set_up();
    const bool killed = run_editor(modify_keys, {"C"}, kill.moment).signal == SIGKILL;
    EXPECT_EQ(dos::test_support::torn_files(before, after,
                                            dos::test_support::host_files(machine_.path("c")),
                                            replacement_or_backup),
              "");

    // A backup made again holds what the killed run wrote, which may be the edited file.
    start_new_transcript();
    const Finished again = run_editor(modify_keys);
    EXPECT_EQ(again.exit_status, 0) << again.standard_error;
    const dos::test_support::HostFiles repeated = dos::test_support::host_files(machine_.path("c"));
    EXPECT_EQ(dos_names(), (Lines{"AUTOEXEC.BAT", "AUTOEXEC.QV", "CONFIG.QV", "CONFIG.SYS"}));
    EXPECT_EQ(repeated.size(), 4u);
    for (const char* name : {"AUTOEXEC.BAT", "CONFIG.SYS"}) {
      EXPECT_TRUE(file(name) == after[name] || file(name) == twice[name]) << name;
    }
    return killed;
  };
  EXPECT_GT(dos::test_support::kill_in_rounds(rounds), 0);
}

TEST_F(BootFilesRun, AReadFaultDuringTheRewriteLeavesTheBootFileAsItWasAndTheRunGoesOn) {
  const std::string large = numbered_lines(2000);  // read in more than two buffers
  // The first opening of AUTOEXEC.QV is the block check's; by the third read of the rewrite's
  // own opening, part of the new file has been made.
  put("AUTOEXEC.BAT", large);
  put("CONFIG.SYS", original_config);
  const Finished autoexec =
      run_editor(std::string(modify_keys) + "x", {"C", "read-fault", "C:\\AUTOEXEC.QV", "2"});
  ASSERT_EQ(autoexec.exit_status, 0) << autoexec.standard_error;
  EXPECT_EQ(file("AUTOEXEC.BAT"), large);
  EXPECT_EQ(file("AUTOEXEC.QV"), large);
  EXPECT_EQ(file("CONFIG.SYS"), edited_config);
  EXPECT_EQ(dos_names(), (Lines{"AUTOEXEC.BAT", "AUTOEXEC.QV", "CONFIG.QV", "CONFIG.SYS"}));
  Transcript run = transcript();
  EXPECT_EQ(notice_screen(run, 1),
            notice("   Error! : Modifying AUTOEXEC.BAT", "            Could not read file"));
  EXPECT_EQ(lower_panel(run.screens.back())[3], "   Done Modifying CONFIG.SYS");

  start_new_transcript();
  put("AUTOEXEC.BAT", original_autoexec);
  put("CONFIG.SYS", large);
  const Finished config =
      run_editor(std::string(modify_keys) + "x", {"C", "read-fault", "C:\\CONFIG.QV", "1"});
  ASSERT_EQ(config.exit_status, 0) << config.standard_error;
  EXPECT_EQ(file("AUTOEXEC.BAT"), edited_autoexec('C'));
  EXPECT_EQ(file("CONFIG.SYS"), large);
  EXPECT_EQ(file("CONFIG.QV"), large);
  run = transcript();
  EXPECT_EQ(notice_screen(run, 1),
            notice("   Error! : Modifying CONFIG.SYS", "            Could not read file"));
  EXPECT_EQ(lower_panel(run.screens.back())[3], "   Done Modifying CONFIG.SYS");
}

// Space left on drive C once the boot files and their backups are on it: less than the new
// file needs.
constexpr std::size_t room_bytes = 3000;
const std::string large_autoexec = numbered_lines(1000);
const std::string large_config = numbered_lines(1000);

std::string drive_c_of(std::size_t capacity) {
  return "[drives]\nc = c\n[capacity]\nc = " + std::to_string(capacity) + "\n";
}

class BootFilesRunAutoexecFullDisk : public BootFilesRun {
 protected:
  BootFilesRunAutoexecFullDisk()
      : BootFilesRun(drive_c_of(2 * large_autoexec.size() + original_config.size() + room_bytes)) {}
};

TEST_F(BootFilesRunAutoexecFullDisk, KeepsAutoexecAndItsBackupAndGoesOnWithConfigSys) {
  put("AUTOEXEC.BAT", large_autoexec);
  put("CONFIG.SYS", original_config);
  const Finished finished = run_editor(std::string(modify_keys) + "x");
  ASSERT_EQ(finished.exit_status, 0) << finished.standard_error;
  EXPECT_EQ(file("AUTOEXEC.BAT"), large_autoexec);
  EXPECT_EQ(file("AUTOEXEC.QV"), large_autoexec);
  EXPECT_EQ(file("CONFIG.SYS"), edited_config);
  EXPECT_EQ(file("CONFIG.QV"), original_config);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(machine_.path("c"))) ++entries;
  EXPECT_EQ(entries, 4u);  // nothing is left of the new file
  const Transcript run = transcript();
  EXPECT_EQ(notice_screen(run, 1),
            notice("   Error! : Modifying AUTOEXEC.BAT", "            Could not write file"));
  EXPECT_EQ(lower_panel(run.screens.back())[3], "   Done Modifying CONFIG.SYS");
}

class BootFilesRunConfigFullDisk : public BootFilesRun {
 protected:
  BootFilesRunConfigFullDisk()
      : BootFilesRun(drive_c_of(original_autoexec.size() + edited_autoexec('C').size() +
                                2 * large_config.size() + room_bytes)) {}
};

TEST_F(BootFilesRunConfigFullDisk, LeavesThePlainCopyAndStillEndsWithDone) {
  put("AUTOEXEC.BAT", original_autoexec);
  put("CONFIG.SYS", large_config);
  const Finished finished = run_editor(std::string(example_keys) + "x");
  ASSERT_EQ(finished.exit_status, 0) << finished.standard_error;
  EXPECT_EQ(file("AUTOEXEC.QV"), edited_autoexec('C'));
  EXPECT_EQ(file("CONFIG.SYS"), large_config);
  EXPECT_EQ(file("CONFIG.QV"), large_config);
  const Transcript run = transcript();
  EXPECT_EQ(notice_screen(run, 1),
            notice("   Error! : Creating CONFIG.QV", "            Could not write file"));
  EXPECT_EQ(lower_panel(run.screens.back())[3], "   Done Creating CONFIG.QV");
}

}  // namespace
}  // namespace install

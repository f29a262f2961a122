// Times the boot file editor on an AUTOEXEC.BAT and a CONFIG.SYS of 10,000 and of 100,000
// lines: the whole Modify run on a temporary machine (backups, block check, both rewrites and
// replacements), and each of the two rewrites alone in memory. Prints the times and the ratio of
// the larger to the smaller size, which should stay near 10 (at most 11) since the cost is linear.
// Not a test: run it by hand on a Release build, as  bin/boot_files_bench [small lines].
// Exit status 1 when a ratio passes 11.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dos/testing/test_machine.h"
#include "install/bootcfg/autoexec_rewrite.h"
#include "install/bootcfg/boot_files.h"
#include "install/bootcfg/config_sys_rewrite.h"
#include "install/control/install_state.h"
#include "install/host/dos_host.h"

namespace {

using Clock = std::chrono::steady_clock;
// Each size is timed this often, the two sizes taking turns so that a change in the machine's
// load falls on both; the quickest run of each counts.
constexpr int repetitions = 9;
constexpr double allowed_ratio = 11.0;

// Operator's lines of many kinds, with a PATH statement and an earlier block now and then.
std::vector<std::string> autoexec_lines(int count) {
  std::vector<std::string> lines;
  for (int index = 0; lines.size() < static_cast<std::size_t>(count); ++index) {
    switch (index % 10) {
      case 0:
        lines.push_back("@ECHO OFF");
        break;
      case 1:
        lines.push_back("SET VAR" + std::to_string(index) + "=SOME VALUE");
        break;
      case 2:
        lines.push_back("rem a comment of the operator, line " + std::to_string(index));
        break;
      case 3:
        lines.push_back("IF EXIST C:\\BIN\\T" + std::to_string(index) + ".BAT CALL C:\\T.BAT");
        break;
      case 4:
        lines.push_back("  LH C:\\DOS\\MOUSE.COM   /Y  ");
        break;
      default:
        lines.push_back("ECHO line " + std::to_string(index) + " of the batch file");
        break;
    }
    if (index % 1000 == 500) lines.push_back("PATH C:\\DOS;C:\\QV\\BIN;C:\\UTIL;%PATH%");
  }
  lines.resize(static_cast<std::size_t>(count));
  return lines;
}

std::vector<std::string> config_lines(int count) {
  std::vector<std::string> lines;
  for (int index = 0; lines.size() < static_cast<std::size_t>(count); ++index) {
    switch (index % 8) {
      case 0:
        lines.push_back("[BLOCK" + std::to_string(index) + "]");
        break;
      case 1:
        lines.push_back("DEVICE=C:\\DRIVERS\\D" + std::to_string(index) + ".SYS /X");
        break;
      case 2:
        lines.push_back("REM FILES=20 in a comment");
        break;
      case 3:
        lines.push_back("12? BUFFERS=20,0");
        break;
      case 4:
        lines.push_back("FILES=30");
        break;
      case 5:
        lines.push_back("SHELL=C:\\DOS\\COMMAND.COM C:\\DOS\\ /E:512 /P");
        break;
      default:
        lines.push_back("DEVICEHIGH=C:\\DOS\\EMM386.EXE NOEMS");
        break;
    }
  }
  lines.resize(static_cast<std::size_t>(count));
  return lines;
}

std::string dos_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One Modify run of the editor on a fresh machine.
double time_modify_run(const std::string& autoexec, const std::string& config) {
  dos::test_support::TemporaryMachine machine;
  machine.write_file("c/AUTOEXEC.BAT", autoexec);
  machine.write_file("c/CONFIG.SYS", config);
  setenv("DOS_KEYS", "{Enter}{Enter}{Enter}m", 1);
  unsetenv("DOS_TRANSCRIPT");
  install::DosHost::StartResult started = install::DosHost::start(machine.machine(), "");
  if (!started.host) {
    std::fprintf(stderr, "boot_files_bench: %s\n", started.error.c_str());
    std::exit(2);
  }
  install::InstallState state;
  install::init_install_state(state, *started.host);
  state.dest_drive = 'C';
  state.path_additions = install::path_additions_for('C');
  const Clock::time_point start = Clock::now();
  install::configure_boot_files(state, *started.host);
  const double seconds = seconds_since(start);
  if (machine.read_file("c/AUTOEXEC.QV") != autoexec) {
    std::fprintf(stderr, "boot_files_bench: the run did not back up AUTOEXEC.BAT\n");
    std::exit(2);
  }
  return seconds;
}

// What the rewrites make, counted only, so that the cost is theirs alone.
class CountingOutput final : public install::RewriteOutput {
 public:
  void write_line(const install::Text& line) override { bytes += line.length() + 2; }
  void show_progress(const install::Text&) override { ++progress_lines; }
  std::size_t bytes = 0;
  std::size_t progress_lines = 0;
};

// Calls TAKE with each line of the DOS text TEXT, as the files are read.
template <typename Take>
void for_each_line(std::string_view text, Take take) {
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    take(install::Text(text.substr(0, end)));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
  }
}

const install::AutoexecSettings bench_settings{'C', install::path_additions_for('C'), "Quorvane",
                                               "C:\\AUTOEXEC.BAT", false};

// The AUTOEXEC.BAT rewrite alone, over the file's text in memory.
double time_autoexec_rewrite(const std::string& autoexec) {
  CountingOutput output;
  const Clock::time_point start = Clock::now();
  install::AutoexecRewrite rewrite(bench_settings, output);
  for_each_line(autoexec, [&](const install::Text& line) { rewrite.take_line(line); });
  rewrite.finish();
  const double seconds = seconds_since(start);
  if (output.bytes == 0) std::exit(2);
  return seconds;
}

// The CONFIG.SYS rewrite alone, over the file's text in memory.
double time_config_sys_rewrite(const std::string& config) {
  CountingOutput output;
  const Clock::time_point start = Clock::now();
  install::ConfigSysRewrite rewrite(output);
  for_each_line(config, [&](const install::Text& line) { rewrite.take_line(line); });
  rewrite.finish("C:\\COMMAND.COM");
  const double seconds = seconds_since(start);
  if (output.bytes == 0) std::exit(2);
  return seconds;
}

// The boot files of one size.
struct BootFiles {
  explicit BootFiles(int line_count)
      : autoexec(dos_text(autoexec_lines(line_count))),
        config(dos_text(config_lines(line_count))) {}
  std::string autoexec;
  std::string config;
};

// The quickest of the runs of each size, the sizes taking turns.
struct Timing {
  double small_seconds = 1e9;
  double large_seconds = 1e9;
};

template <typename Run>
Timing time_both(const BootFiles& small, const BootFiles& large, Run run) {
  Timing timing;
  for (int repetition = 0; repetition < repetitions; ++repetition) {
    timing.small_seconds = std::min(timing.small_seconds, run(small));
    timing.large_seconds = std::min(timing.large_seconds, run(large));
  }
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  const int small_lines = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int large_lines = small_lines * 10;
  const BootFiles small(small_lines);
  const BootFiles large(large_lines);
  bool linear = true;
  const auto report = [&](const char* what, const Timing& timing) {
    const double ratio = timing.large_seconds / timing.small_seconds;
    std::printf("%-32s %7d lines %8.4f s   %7d lines %8.4f s   ratio %5.2f\n", what, small_lines,
                timing.small_seconds, large_lines, timing.large_seconds, ratio);
    linear = linear && ratio <= allowed_ratio;
  };
  report("Modify run (both files, on C:)", time_both(small, large, [](const BootFiles& files) {
           return time_modify_run(files.autoexec, files.config);
         }));
  report("AUTOEXEC.BAT rewrite alone", time_both(small, large, [](const BootFiles& files) {
           return time_autoexec_rewrite(files.autoexec);
         }));
  report("CONFIG.SYS rewrite alone", time_both(small, large, [](const BootFiles& files) {
           return time_config_sys_rewrite(files.config);
         }));
  return linear ? 0 : 1;
}

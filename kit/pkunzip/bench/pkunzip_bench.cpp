// Times the archive tool against unzip on the same host disk, in rounds that alternate which of
// the two goes first, and prints the fastest and the median times and their ratios:
//   - 20,000 small entries in one folder,
//   - 20,000 entries in 100 folders,
//   - a mixed archive (text, programs, compressed data, 5,000 small files),
//   - peak memory (maximum resident set) on a large archive.
// Not a test: run it by hand on a Release build, as
//   bin/pkunzip_bench [rounds, default 5] [directory, default TMPDIR or /tmp] [cases...]
// where the cases are one_folder, folders, mixed and memory (default all). ENTRIES=n changes the
// entry count of the first two, MIXED_MB and LARGE_MB the archives' sizes. It needs unzip and
// zip, and finds pkunzip beside itself (or in SUITE_BIN).

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/testing/test_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uintmax_t megabyte = 1 << 20;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "pkunzip_bench: %s\n", why.c_str());
  std::exit(2);
}

std::uintmax_t setting(const char* name, std::uintmax_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

fs::path programs_folder() {
  const fs::path folder = dos::test_support::suite_programs_folder();
  if (folder.empty()) fail("cannot tell where the suite's programs are; set SUITE_BIN");
  return folder;
}

// One run of a program: its time and its peak resident memory.
struct Measured {
  double seconds = 0;
  long peak_kilobytes = 0;
};

// Runs PROGRAM (found in PATH) with ARGUMENTS in DIRECTORY, its output discarded, with the
// extra environment variables EXTRA; fails the benchmark unless it exits with 0.
Measured run_measured(const std::vector<std::string>& arguments, const fs::path& directory,
                      const std::vector<std::string>& extra = {}) {
  std::vector<std::string> environment(extra);
  for (char** variable = environ; *variable != nullptr; ++variable)
    environment.emplace_back(*variable);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment)
    envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  const Clock::time_point start = Clock::now();
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    fail("cannot start " + arguments[0]);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) fail("lost " + arguments[0]);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fail(arguments[0] + " failed with status " + std::to_string(status));
  }
  return Measured{seconds, usage.ru_maxrss};
}

class Random {
 public:
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  std::uint64_t state_ = 88172645463325252ull;
};

enum class Content { text, program, compressed };

// SIZE bytes of a kind: text of words (deflate keeps about a third), a program's bytes from an
// alphabet of sixteen (about a half), compressed data (all of it).
void write_content(const fs::path& file, std::uintmax_t size, Content content, Random& random) {
  static const std::vector<std::string> words = {"the ",   "installer ",  "copies ",   "DOS ",
                                                 "files ", "into ",       "C:\\QV ",   "and ",
                                                 "then ",  "reboots\r\n", "database ", "table "};
  fs::create_directories(file.parent_path());
  std::string block;
  std::ofstream output(file, std::ios::binary | std::ios::trunc);
  for (std::uintmax_t written = 0; written < size;) {
    block.clear();
    while (block.size() < 65536) {
      const std::uint64_t value = random.next();
      switch (content) {
        case Content::text:
          block += words[value % words.size()];
          break;
        case Content::program:
          for (int shift = 0; shift < 64; shift += 4)
            block += static_cast<char>('A' + ((value >> shift) & 0x0F));
          break;
        case Content::compressed:
          for (int shift = 0; shift < 64; shift += 8) block += static_cast<char>(value >> shift);
          break;
      }
    }
    const std::uintmax_t count = std::min<std::uintmax_t>(block.size(), size - written);
    output.write(block.data(), static_cast<std::streamsize>(count));
    written += count;
  }
  if (!output) fail("cannot write " + file.string());
}

std::string entry_name(std::size_t index) {
  std::string digits = std::to_string(index);
  digits.insert(0, 7 - std::min<std::size_t>(7, digits.size()), '0');
  return "F" + digits + ".TXT";
}

// Packs the folder SOURCE into ARCHIVE with zip, then removes SOURCE.
void pack(const fs::path& source, const fs::path& archive) {
  fs::remove(archive);
  run_measured({"zip", "-q", "-r", "-X", archive.string(), "."}, source);
  fs::remove_all(source);
}

void make_small_entries(const fs::path& source, std::size_t count, std::size_t folders,
                        Random& random) {
  for (std::size_t index = 0; index < count; ++index) {
    const fs::path folder =
        folders == 0 ? source : source / ("D" + std::to_string(index % folders));
    write_content(folder / entry_name(index), 200 + random.next() % 800, Content::text, random);
  }
}

// Text, programs and compressed data of 1 to 8 MB in about equal parts, and 5,000 small files.
void make_mixed(const fs::path& source, std::uintmax_t megabytes, Random& random) {
  make_small_entries(source / "SMALL", 5000, 50, random);
  std::uintmax_t made = 0;
  for (std::size_t index = 0; made < megabytes * megabyte; ++index) {
    const std::uintmax_t size = megabyte + random.next() % (7 * megabyte);
    const Content content = static_cast<Content>(index % 3);
    const char* folder = content == Content::text      ? "TEXT"
                         : content == Content::program ? "BIN"
                                                       : "PACKED";
    write_content(source / folder / entry_name(index), size, content, random);
    made += size;
  }
}

// Entries of 8 to 64 MB and one of 300 MB, which is streamed.
void make_large(const fs::path& source, std::uintmax_t megabytes, Random& random) {
  write_content(source / "HUGE.DAT", 300 * megabyte, Content::program, random);
  std::uintmax_t made = 300 * megabyte;
  for (std::size_t index = 0; made < megabytes * megabyte; ++index) {
    const std::uintmax_t size = 8 * megabyte + random.next() % (56 * megabyte);
    write_content(source / entry_name(index), size, static_cast<Content>(index % 3), random);
    made += size;
  }
}

double fastest(std::vector<double> values) {
  return *std::min_element(values.begin(), values.end());
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Figures {
  std::vector<double> seconds;
  std::vector<double> peak_megabytes;
};

// Runs both tools on ARCHIVE for ROUNDS rounds, the first of each pair taking turns, each into
// an empty folder; prints the figures against GOAL (a ratio of times, or of peak memory).
void compare(const std::string& title, const fs::path& work, const fs::path& archive,
             const fs::path& pkunzip, int rounds, bool recreate_folders, bool by_memory,
             const std::string& goal) {
  const fs::path machine = work / "machine";
  const fs::path drive = machine / "c";
  const fs::path unzip_target = work / "unzip_target";
  fs::create_directories(drive);
  std::ofstream(machine / "machine.ini") << "[drives]\nc = c\n";
  fs::remove(drive / "ARCHIVE.ZIP");
  // A host link out of the drive would be refused; a second name of the same file is not.
  std::error_code linked;
  fs::create_hard_link(archive, drive / "ARCHIVE.ZIP", linked);
  if (linked) fs::copy_file(archive, drive / "ARCHIVE.ZIP");
  const std::string tail =
      std::string(recreate_folders ? "-o -d" : "-o") + " C:\\ARCHIVE.ZIP C:\\OUT";

  Figures ours;
  Figures peer;
  const auto run_ours = [&](Figures* figures) {
    fs::remove_all(drive / "OUT");
    fs::create_directories(drive / "OUT");
    fs::remove(machine / ".state");
    const Measured measured =
        run_measured({pkunzip.string(), tail}, machine, {"DOS_MACHINE=" + machine.string()});
    if (figures != nullptr) {
      figures->seconds.push_back(measured.seconds);
      figures->peak_megabytes.push_back(measured.peak_kilobytes / 1024.0);
    }
  };
  const auto run_peer = [&](Figures* figures) {
    fs::remove_all(unzip_target);
    fs::create_directories(unzip_target);
    std::vector<std::string> arguments = {"unzip", "-o", "-q"};
    if (!recreate_folders) arguments.push_back("-j");
    arguments.insert(arguments.end(), {archive.string(), "-d", unzip_target.string()});
    const Measured measured = run_measured(arguments, work);
    if (figures != nullptr) {
      figures->seconds.push_back(measured.seconds);
      figures->peak_megabytes.push_back(measured.peak_kilobytes / 1024.0);
    }
  };
  // One untimed run of each, so that both start with the archive in the page cache.
  run_ours(nullptr);
  run_peer(nullptr);
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      run_ours(&ours);
      run_peer(&peer);
    } else {
      run_peer(&peer);
      run_ours(&ours);
    }
  }
  fs::remove_all(drive / "OUT");
  fs::remove_all(unzip_target);
  std::printf("%s\n", title.c_str());
  std::printf("  pkunzip: fastest %.3f s, median %.3f s, peak memory %.1f MB\n",
              fastest(ours.seconds), median(ours.seconds), fastest(ours.peak_megabytes));
  std::printf("  unzip:   fastest %.3f s, median %.3f s, peak memory %.1f MB\n",
              fastest(peer.seconds), median(peer.seconds), fastest(peer.peak_megabytes));
  if (by_memory) {
    std::printf("  peak memory: pkunzip %.1f MB against unzip %.1f MB (goal: %s)\n",
                *std::max_element(ours.peak_megabytes.begin(), ours.peak_megabytes.end()),
                *std::max_element(peer.peak_megabytes.begin(), peer.peak_megabytes.end()),
                goal.c_str());
  } else {
    std::printf("  ratio: fastest %.2f, median %.2f (goal: %s)\n",
                fastest(ours.seconds) / fastest(peer.seconds),
                median(ours.seconds) / median(peer.seconds), goal.c_str());
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const char* temporary = std::getenv("TMPDIR");
  const fs::path base =
      argc > 2 ? fs::path(argv[2]) : fs::path(temporary != nullptr ? temporary : "/tmp");
  std::vector<std::string> cases(argv + std::min(argc, 3), argv + argc);
  if (cases.empty()) cases = {"one_folder", "folders", "mixed", "memory"};
  const auto wanted = [&](const std::string& name) {
    return std::find(cases.begin(), cases.end(), name) != cases.end();
  };
  const fs::path pkunzip = programs_folder() / "pkunzip";
  if (!fs::exists(pkunzip)) fail("no pkunzip in " + pkunzip.parent_path().string());
  const fs::path work = base / ("pkunzip_bench." + std::to_string(getpid()));
  fs::create_directories(work);
  const std::size_t entries = setting("ENTRIES", 20000);

  if (wanted("one_folder")) {
    Random random;  // each case its own, so that its archive is the same in every run
    make_small_entries(work / "source", entries, 0, random);
    pack(work / "source", work / "flat.zip");
    compare(std::to_string(entries) + " small entries in one folder", work, work / "flat.zip",
            pkunzip, rounds, false, false, "at most 1.0");
    fs::remove(work / "flat.zip");
  }
  if (wanted("folders")) {
    Random random;
    make_small_entries(work / "source", entries, 100, random);
    pack(work / "source", work / "folders.zip");
    compare(std::to_string(entries) + " entries in 100 folders", work, work / "folders.zip",
            pkunzip, rounds, true, false, "at most 1.0");
    fs::remove(work / "folders.zip");
  }
  if (wanted("mixed")) {
    Random random;
    make_mixed(work / "source", setting("MIXED_MB", 300), random);
    pack(work / "source", work / "mixed.zip");
    compare("a mixed archive of " + std::to_string(fs::file_size(work / "mixed.zip") / megabyte) +
                " MB",
            work, work / "mixed.zip", pkunzip, rounds, true, false, "at most 0.5");
    fs::remove(work / "mixed.zip");
  }
  if (wanted("memory")) {
    Random random;
    make_large(work / "source", setting("LARGE_MB", 1300), random);
    pack(work / "source", work / "large.zip");
    compare("peak memory on an archive of " +
                std::to_string(fs::file_size(work / "large.zip") / megabyte) + " MB",
            work, work / "large.zip", pkunzip, std::min(rounds, 3), true, true, "at most 64 MB");
  }
  fs::remove_all(work);
  return 0;
}

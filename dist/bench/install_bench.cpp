// Times a headless fresh installation of a two-disk distribution with 100 MB of archives
// (the installer on a DOS machine: its scripts' copies, the archive tool through the command
// interpreter, the boot files and the reboot) against the same unzips and copies done by plain
// tools (unzip, cp) on the same host disk, and prints the fastest and the median times and
// their ratios. Not a test: run it by hand on a Release build, as
//   bin/install_bench [--files N] [--capacity-files N] [archive megabytes, default 100]
//                     [directory, default TMPDIR or /tmp]
// --files spreads the archives' contents over N files of one size (default: programs of 1 to
// 2 MB and data files of 8 MB); --capacity-files gives drive C a [capacity] and N other files
// before the installation, which the capacity is measured against. It finds the suite's
// programs beside itself (or in SUITE_BIN).

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using dos::test_support::ProgramEnvironment;
using dos::test_support::run_host_program;

constexpr int timed_runs = 5;
constexpr std::uintmax_t megabyte = 1 << 20;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "install_bench: %s\n", why.c_str());
  std::exit(2);
}

fs::path programs_folder() {
  const fs::path folder = dos::test_support::suite_programs_folder();
  if (folder.empty()) fail("cannot tell where the suite's programs are; set SUITE_BIN");
  return folder;
}

// One thing the installation does, written once for the install script and for the plain
// tools' replay of it. Sources are in the root of their disk; destinations below C:\.
struct Step {
  enum class Kind { make_directory, copy, unzip };
  Kind kind;
  int disk;  // 1 or 2: the disk of the script that does it
  std::string source;
  std::string destination;
};

const std::vector<Step> installation = {
    {Step::Kind::make_directory, 1, "", "QV"},
    {Step::Kind::copy, 1, "PKUNZIP.EXE", "QV\\PKUNZIP.EXE"},
    {Step::Kind::make_directory, 1, "", "QV\\BIN"},
    {Step::Kind::copy, 1, "WARMBOOT.EXE", "QV\\BIN\\WARMBOOT.EXE"},
    {Step::Kind::unzip, 1, "PROGS.DVN", "QV\\BIN"},
    {Step::Kind::copy, 1, "BIGDATA.DAT", "QV\\BIGDATA.DAT"},
    {Step::Kind::copy, 1, "DVN.DAT", "QV\\DVN.DAT"},
    {Step::Kind::copy, 1, "VERS.DAT", "QV\\VERS.DAT"},
    {Step::Kind::unzip, 2, "DATA.DVN", "QV"},
};

// The script lines of DISK's steps; the first disk hands over to the second.
std::string script_of(int disk) {
  std::string script;
  for (const Step& step : installation) {
    if (step.disk != disk) continue;
    switch (step.kind) {
      case Step::Kind::make_directory:
        script += "M %D%" + step.destination + "\n";
        break;
      case Step::Kind::copy:
        script += "C %S%" + step.source + " %D%" + step.destination + "\n";
        break;
      case Step::Kind::unzip:
        script += "U %S%" + step.source + " %D%" + step.destination + " -o\n";
        break;
    }
  }
  script += disk == 1 ? "L BENCH2 %S%DISK2.CMD\n" : "Q\n";
  return script;
}

std::string host_path(std::string dos_path) {
  std::replace(dos_path.begin(), dos_path.end(), '\\', '/');
  return dos_path;
}

void write_file(const fs::path& file, const std::string& contents) {
  fs::create_directories(file.parent_path());
  std::ofstream output(file, std::ios::binary | std::ios::trunc);
  output << contents;
  if (!output) fail("cannot write " + file.string());
}

// Data that deflate halves, as programs and databases roughly are: random bytes from an
// alphabet of sixteen.
void write_data_file(const fs::path& file, std::uintmax_t bytes, std::uint64_t& seed) {
  fs::create_directories(file.parent_path());
  std::vector<char> block(megabyte);
  std::ofstream output(file, std::ios::binary | std::ios::trunc);
  for (std::uintmax_t written = 0; written < bytes; written += block.size()) {
    for (char& byte : block) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      byte = static_cast<char>('A' + (seed & 0x0F));
    }
    output.write(block.data(), static_cast<std::streamsize>(
                                   std::min<std::uintmax_t>(block.size(), bytes - written)));
  }
  if (!output) fail("cannot write " + file.string());
}

void run_or_fail(const fs::path& program, const std::vector<std::string>& arguments) {
  const dos::test_support::ProgramRun run = run_host_program(program, arguments);
  if (run.exit_status != 0) {
    fail(program.string() + " failed (" + std::to_string(run.status()) +
         "): " + run.standard_error + run.standard_output);
  }
}

// The distribution's sources and its disks, built by mkdist into FOLDER/disks. Deflate keeps
// about 4/7 of the data, so the archives of ARCHIVE_MEGABYTES hold 7/4 as much: half programs
// in files of 1 to 2 MB, half data files of 8 MB.
// With FILE_COUNT, each half is FILE_COUNT / 2 files of one size.
void build_distribution(const fs::path& folder, const fs::path& programs,
                        std::uintmax_t archive_megabytes, int file_count) {
  const fs::path sources = folder / "sources";
  std::uint64_t seed = 88172645463325252ull;
  const std::uintmax_t half = archive_megabytes * megabyte * 7 / 8;
  const int files_per_half = std::max(1, file_count / 2);
  const std::uintmax_t even_size = half / static_cast<std::uintmax_t>(files_per_half);
  std::uintmax_t made = 0;
  for (int index = 0; made < half; ++index) {
    const std::uintmax_t size = file_count > 0 ? even_size : megabyte + (index % 5) * megabyte / 4;
    write_data_file(sources / "programs" / ("PROG" + std::to_string(index) + ".EXE"), size, seed);
    made += size;
  }
  made = 0;
  for (int index = 0; made < half; ++index) {
    const std::uintmax_t size = file_count > 0 ? even_size : 8 * megabyte;
    write_data_file(sources / "data" / ("DATA" + std::to_string(index) + ".DBS"), size, seed);
    made += size;
  }
  write_data_file(sources / "bigdata.dat", 10 * megabyte, seed);
  write_file(sources / "install.cmd", script_of(1));
  write_file(sources / "disk2.cmd", script_of(2));
  write_file(sources / "bench.dist",
             "title \"Quorvane \"\n"
             "version \"V4.0\"\n"
             "disk BENCH1\n"
             "program PKUNZIP.EXE pkunzip\n"
             "program WARMBOOT.EXE warmboot\n"
             "text INSTALL.CMD install.cmd\n"
             "file BIGDATA.DAT bigdata.dat\n"
             "archive PROGS.DVN\n"
             "  folder programs\n"
             "end\n"
             "disk BENCH2\n"
             "text DISK2.CMD disk2.cmd\n"
             "archive DATA.DVN\n"
             "  folder data\n"
             "end\n");
  run_or_fail(programs / "mkdist",
              {"build", (sources / "bench.dist").string(), (folder / "disks").string()});
  fs::remove_all(sources);
}

// COUNT files of 0.5 to 4.5 KB in folders of a hundred below FOLDER: what a drive held before.
void write_old_files(const fs::path& folder, int count) {
  for (int index = 0; index < count; ++index) {
    write_file(
        folder / ("OLD" + std::to_string(index / 100)) / ("F" + std::to_string(index) + ".DAT"),
        std::string(static_cast<std::size_t>(512 + index % 4096), 'o'));
  }
}

// Drive C as before the installation: the interpreter and the boot files, and OLD_FILES other
// files; disk 1 inserted.
void reset_machine(const fs::path& machine, const fs::path& programs, int old_files) {
  fs::remove_all(machine / "c");
  fs::remove(machine / ".state");
  fs::create_directories(machine / "c");
  fs::copy_file(programs / "command", machine / "c/COMMAND.COM");
  write_file(machine / "c/AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS\r\n");
  write_file(machine / "c/CONFIG.SYS", "FILES=20\r\nBUFFERS=10\r\n");
  write_old_files(machine / "c", old_files);
}

double install_seconds(const fs::path& machine, const fs::path& programs, int old_files) {
  reset_machine(machine, programs, old_files);
  const Clock::time_point start = Clock::now();
  const dos::test_support::ProgramRun run = dos::test_support::run_on_machine(
      programs / "install", "", machine,
      {{"DOS_KEYS", "acys{swap A}{Enter}{Enter}{Enter}{Enter}m{Enter}{eject A}{Enter}"},
       {"COMSPEC", "C:\\COMMAND.COM"},
       {"DBPATH", std::nullopt},
       {"INFORMIXDIR", std::nullopt}});
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (run.exit_status != 0) fail("the installation failed: " + run.standard_error);
  if (!fs::exists(machine / "c/QV/BIGDATA.DAT") || !fs::exists(machine / "c/AUTOEXEC.QV")) {
    fail("the installation did not complete");
  }
  return seconds;
}

double plain_tools_seconds(const fs::path& machine, const fs::path& target, int old_files) {
  fs::remove_all(target);
  fs::create_directories(target);
  write_old_files(target, old_files);
  const Clock::time_point start = Clock::now();
  for (const Step& step : installation) {
    const fs::path source = machine / "disks" / ("disk" + std::to_string(step.disk)) / step.source;
    const fs::path destination = target / host_path(step.destination);
    switch (step.kind) {
      case Step::Kind::make_directory:
        run_or_fail("mkdir", {destination.string()});
        break;
      case Step::Kind::copy:
        run_or_fail("cp", {source.string(), destination.string()});
        break;
      case Step::Kind::unzip:
        run_or_fail("unzip", {"-o", "-q", source.string(), "-d", destination.string()});
        break;
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The files below FOLDER by their upper-cased relative paths.
std::map<std::string, fs::path> files_below(const fs::path& folder) {
  std::map<std::string, fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), folder).string();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char character) { return std::toupper(character); });
    files[name] = entry.path();
  }
  return files;
}

bool same_contents(const fs::path& first, const fs::path& second) {
  if (fs::file_size(first) != fs::file_size(second)) return false;
  std::ifstream one(first, std::ios::binary);
  std::ifstream other(second, std::ios::binary);
  std::vector<char> block(megabyte);
  std::vector<char> other_block(megabyte);
  while (one && other) {
    one.read(block.data(), static_cast<std::streamsize>(block.size()));
    other.read(other_block.data(), static_cast<std::streamsize>(other_block.size()));
    if (one.gcount() != other.gcount() ||
        !std::equal(block.begin(), block.begin() + one.gcount(), other_block.begin())) {
      return false;
    }
  }
  return one.eof() && other.eof();
}

// The number of files when both folders hold the same files with the same contents.
std::size_t same_files_or_fail(const fs::path& installed, const fs::path& plain) {
  const auto installed_files = files_below(installed);
  const auto plain_files = files_below(plain);
  if (installed_files.size() != plain_files.size()) {
    fail("the installer made " + std::to_string(installed_files.size()) +
         " files, the plain tools " + std::to_string(plain_files.size()));
  }
  for (const auto& [name, file] : installed_files) {
    const auto other = plain_files.find(name);
    if (other == plain_files.end()) fail("the plain tools did not make " + name);
    if (!same_contents(file, other->second)) fail(name + " differs from the plain tools' copy");
  }
  return installed_files.size();
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

std::uintmax_t archive_bytes(const fs::path& machine) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(machine / "disks")) {
    if (entry.path().extension() == ".DVN") bytes += entry.file_size();
  }
  return bytes;
}

// The options before the positional arguments; ARGUMENTS keeps those.
struct Options {
  int file_count = 0;      // 0: files of the default sizes
  int capacity_files = 0;  // 0: drive C without a capacity
  std::vector<std::string> arguments;
};

Options parse_options(int argc, char** argv) {
  Options options;
  for (int index = 1; index < argc; ++index) {
    const std::string argument = argv[index];
    if ((argument == "--files" || argument == "--capacity-files") && index + 1 < argc) {
      const int count = std::atoi(argv[++index]);
      if (count <= 0) fail(argument + " takes a number of files");
      (argument == "--files" ? options.file_count : options.capacity_files) = count;
    } else {
      options.arguments.push_back(argument);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse_options(argc, argv);
  const long megabytes = options.arguments.empty() ? 100 : std::atol(options.arguments[0].c_str());
  if (megabytes <= 0) fail("the size is a number of megabytes");
  std::optional<dos::test_support::TemporaryDirectory> own_directory;
  fs::path directory;
  if (options.arguments.size() > 1) {
    directory = fs::path(options.arguments[1]) / "install-bench";
    fs::remove_all(directory);
    fs::create_directories(directory);
  } else {
    own_directory.emplace("install-bench");
    directory = own_directory->path();
  }
  const fs::path programs = programs_folder();
  const fs::path machine = directory / "machine";
  fs::create_directories(machine);
  std::string machine_ini =
      "[drives]\na = disks/disk1 disks/disk2\nc = c\n"
      "[machine]\nbase_memory_kb = 640\nextended_memory_kb = 15360\n";
  // Room for the installation four times over: the capacity is counted, never reached.
  if (options.capacity_files > 0) {
    machine_ini += "[capacity]\nc = " + std::to_string(8 * megabytes * megabyte) + "\n";
  }
  write_file(machine / "machine.ini", machine_ini);

  std::printf("building a distribution with %ld MB of archives in %s\n", megabytes,
              directory.c_str());
  std::fflush(stdout);
  build_distribution(machine, programs, static_cast<std::uintmax_t>(megabytes), options.file_count);
  std::printf("archives: %.1f MB\n", static_cast<double>(archive_bytes(machine)) / megabyte);
  if (options.capacity_files > 0) {
    std::printf("drive C: a [capacity], %d other files\n", options.capacity_files);
  }

  // One untimed round of each, so that both start with the disks in the page cache; both
  // must have made the same files.
  install_seconds(machine, programs, options.capacity_files);
  plain_tools_seconds(machine, directory / "plain", options.capacity_files);
  std::printf("files installed: %zu\n",
              same_files_or_fail(machine / "c/QV", directory / "plain/QV"));
  std::vector<double> installer;
  std::vector<double> plain;
  for (int run = 0; run < timed_runs; ++run) {
    installer.push_back(install_seconds(machine, programs, options.capacity_files));
    plain.push_back(plain_tools_seconds(machine, directory / "plain", options.capacity_files));
  }
  // A thousand files or more without a capacity should take no longer than the plain tools;
  // the other forms may take a fifth more.
  const double goal = options.file_count >= 1000 && options.capacity_files == 0 ? 1.0 : 1.2;
  // The fastest run is the one least disturbed by the rest of the host; the median shows how
  // typical it was.
  std::printf("installation by install:  fastest %.3f s, median %.3f s (%d runs)\n",
              fastest(installer), median(installer), timed_runs);
  std::printf("the same by unzip and cp: fastest %.3f s, median %.3f s (%d runs)\n",
              fastest(plain), median(plain), timed_runs);
  std::printf("ratio: fastest %.2f, median %.2f (goal: at most %.1f)\n",
              fastest(installer) / fastest(plain), median(installer) / median(plain), goal);
  return 0;
}

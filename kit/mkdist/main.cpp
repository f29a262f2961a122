// The distribution builder: "mkdist build DESCRIPTION OUTPUT" makes the disks of a
// distribution from its description; "mkdist check DISTRIBUTION [--medium M] [--autoexec FILE]"
// reports what would go wrong when the installer reads it.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <variant>

#include "kit/mkdist/autoexec_check.h"
#include "kit/mkdist/builder.h"
#include "kit/mkdist/description.h"
#include "kit/mkdist/distribution_check.h"
#include "kit/mkdist/distribution_image.h"

namespace {

namespace fs = std::filesystem;

constexpr int exit_done = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

constexpr std::string_view usage =
    "usage: mkdist build [--allow-overflow] DESCRIPTION OUTPUT_FOLDER\n"
    "       mkdist check DISTRIBUTION_FOLDER [--medium MEDIUM] [--autoexec AUTOEXEC.BAT]\n"
    "       mkdist --help";

constexpr std::string_view help =
    "\n"
    "build  makes OUTPUT_FOLDER/disk1, disk2, ... from the description; OUTPUT_FOLDER must be\n"
    "       absent, empty or a distribution that mkdist built, and programs are placed\n"
    "       without their symbols. A disk that declares a medium must fit it, unless\n"
    "       --allow-overflow is given (for test builds of instrumented programs).\n"
    "check  reports, with disk, file and line, what would stop an installation from A to C.\n"
    "       --medium  the disks' medium (360K, 720K, 1.2M, 1.44M, 2.88M or a byte count);\n"
    "                 without it, the medium each disk was built for, if any\n"
    "       --autoexec  the AUTOEXEC.BAT of the machine to be installed on\n"
    "Exit status: 0 done or no problems, 1 failed or problems found, 2 wrong command line.";

// The suite's programs are built side by side, so mkdist finds them beside itself.
fs::path programs_folder(const char* argument_zero) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  return fs::absolute(argument_zero).parent_path();
}

void report(const fs::path& description, int line, const std::string& message) {
  std::cerr << description.string();
  if (line > 0) std::cerr << ':' << line;
  std::cerr << ": " << message << '\n';
}

int build(const fs::path& description_file, const fs::path& output, const char* argument_zero,
          mkdist::MediumFit fit) {
  std::ifstream stream(description_file, std::ios::binary);
  if (!stream) {
    report(description_file, 0, "cannot be read");
    return exit_failed;
  }
  std::ostringstream text;
  text << stream.rdbuf();
  std::variant<mkdist::Description, mkdist::DescriptionError> parsed =
      mkdist::parse_description(text.str());
  if (const auto* error = std::get_if<mkdist::DescriptionError>(&parsed)) {
    report(description_file, error->line, error->message);
    return exit_failed;
  }
  const mkdist::BuildPlaces places{fs::absolute(description_file).parent_path(),
                                   programs_folder(argument_zero)};
  if (const std::optional<mkdist::DescriptionError> error =
          mkdist::build_distribution(std::get<mkdist::Description>(parsed), places, output, fit)) {
    report(description_file, error->line, error->message);
    return exit_failed;
  }
  return exit_done;
}

// The problems on the standard output, one a line, and a last line that counts them.
int check(const fs::path& folder, const std::optional<fs::path>& autoexec,
          const std::optional<mkdist::DiskMedium>& medium) {
  const std::optional<mkdist::DistributionImage> image = mkdist::DistributionImage::read(folder);
  if (!image) {
    std::cerr << folder.string()
              << ": cannot be read, or holds no disk folders disk1, disk2, ...\n";
    return exit_usage;
  }
  mkdist::Problems problems = mkdist::check_distribution(*image, medium);
  // Without a machine's AUTOEXEC.BAT the lines the installer adds to any of them still count.
  std::vector<std::string> autoexec_lines;
  if (autoexec) {
    std::optional<std::vector<std::string>> lines = mkdist::read_dos_text_lines(*autoexec);
    if (!lines) {
      std::cerr << autoexec->string() << ": cannot be read\n";
      return exit_usage;
    }
    autoexec_lines = std::move(*lines);
  }
  mkdist::check_installed_autoexec(
      autoexec_lines, autoexec ? autoexec->string() : std::string("AUTOEXEC.BAT"), problems);
  for (const mkdist::Problem& problem : problems) {
    std::cout << mkdist::problem_text(problem, image->disks()) << '\n';
  }
  const std::size_t disks = image->disks().size();
  std::cout << folder.string() << ": " << disks << (disks == 1 ? " disk, " : " disks, ");
  if (problems.empty()) {
    std::cout << "no problems\n";
    return exit_done;
  }
  std::cout << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
  return exit_failed;
}

// "check FOLDER" and its options, in any order; -1 for a command line that is none.
int check_command(int argc, char** argv) {
  std::optional<fs::path> folder;
  std::optional<fs::path> autoexec;
  std::optional<mkdist::DiskMedium> medium;
  for (int index = 2; index < argc; ++index) {
    const std::string_view argument = argv[index];
    const bool has_value = index + 1 < argc;
    if (argument == "--autoexec" && has_value && !autoexec) {
      autoexec = fs::path(argv[++index]);
    } else if (argument == "--medium" && has_value && !medium) {
      medium = mkdist::parse_disk_medium(argv[++index]);
      if (!medium) {
        std::cerr << "mkdist: " << argv[index]
                  << " is none of 360K, 720K, 1.2M, 1.44M, 2.88M or a byte count\n";
        return exit_usage;
      }
    } else if (!argument.starts_with("--") && !folder) {
      folder = fs::path(argument);
    } else {
      return -1;
    }
  }
  if (!folder) return -1;
  return check(*folder, autoexec, medium);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if ((command == "--help" || command == "-h") && argc == 2) {
    std::cout << usage << '\n' << help << '\n';
    return exit_done;
  }
  if (command == "build" && argc == 4) {
    return build(argv[2], argv[3], argv[0], mkdist::MediumFit::required);
  }
  if (command == "build" && argc == 5 && std::string_view(argv[2]) == "--allow-overflow") {
    return build(argv[3], argv[4], argv[0], mkdist::MediumFit::not_required);
  }
  if (command == "check") {
    const int status = check_command(argc, argv);
    if (status >= 0) return status;
  }
  std::cerr << usage << '\n';
  return exit_usage;
}

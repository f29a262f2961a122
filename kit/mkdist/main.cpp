// The distribution builder: "mkdist build DESCRIPTION OUTPUT" makes the disks of a
// distribution from its description; "mkdist check DISTRIBUTION [--autoexec FILE]" reports
// what would go wrong when the installer reads it.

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
    "usage: mkdist build DESCRIPTION OUTPUT_FOLDER\n"
    "       mkdist check DISTRIBUTION_FOLDER [--autoexec AUTOEXEC.BAT]";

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

int build(const fs::path& description_file, const fs::path& output, const char* argument_zero) {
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
          mkdist::build_distribution(std::get<mkdist::Description>(parsed), places, output)) {
    report(description_file, error->line, error->message);
    return exit_failed;
  }
  return exit_done;
}

// The problems on the standard output, one a line, and a last line that counts them.
int check(const fs::path& folder, const std::optional<fs::path>& autoexec) {
  const std::optional<mkdist::DistributionImage> image = mkdist::DistributionImage::read(folder);
  if (!image) {
    std::cerr << folder.string()
              << ": cannot be read, or holds no disk folders disk1, disk2, ...\n";
    return exit_usage;
  }
  mkdist::Problems problems = mkdist::check_distribution(*image);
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

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "build" && argc == 4) return build(argv[2], argv[3], argv[0]);
  if (command == "check" && argc == 3) return check(argv[2], std::nullopt);
  if (command == "check" && argc == 5 && std::string_view(argv[3]) == "--autoexec") {
    return check(argv[2], fs::path(argv[4]));
  }
  std::cerr << usage << '\n';
  return exit_usage;
}

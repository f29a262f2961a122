// The distribution builder: "mkdist build DESCRIPTION OUTPUT" makes the disks of a
// distribution from its description.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <variant>

#include "kit/mkdist/builder.h"
#include "kit/mkdist/description.h"

namespace {

namespace fs = std::filesystem;

constexpr int exit_done = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

constexpr std::string_view usage = "usage: mkdist build DESCRIPTION OUTPUT_FOLDER";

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

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "build" && argc == 4) return build(argv[2], argv[3], argv[0]);
  std::cerr << usage << '\n';
  return exit_usage;
}

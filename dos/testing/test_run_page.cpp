#include "dos/testing/test_run_page.h"

#include <cstdlib>
#include <system_error>

#include "dos/testing/test_run.h"

namespace dos::test_support {
namespace {

// The folder of ctest's log (Testing/Temporary of the build, beside its bin folder), unless
// SUITE_TEST_LOGS names another.
std::filesystem::path failing_run_folder() {
  const char* logs = std::getenv("SUITE_TEST_LOGS");
  if (logs != nullptr && *logs != '\0') return logs;
  const char* programs = std::getenv("SUITE_BIN");
  if (programs != nullptr && *programs != '\0')
    return std::filesystem::path(programs).parent_path() / "Testing" / "Temporary";
  return std::filesystem::temp_directory_path();
}

// RUN_NAME as a file name: parameterised tests have "/" in theirs.
std::string file_name_of(std::string_view run_name) {
  std::string name;
  for (const char character : run_name) {
    const bool kept = (character >= 'a' && character <= 'z') ||
                      (character >= 'A' && character <= 'Z') ||
                      (character >= '0' && character <= '9') || character == '.' ||
                      character == '-' || character == '_';
    name += kept ? character : '_';
  }
  return name;
}

}  // namespace

std::string keep_failing_run_page(const std::filesystem::path& transcript,
                                  std::string_view run_name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(transcript, error))
    return "no transcript of the failing run at " + transcript.string();
  const std::filesystem::path folder = failing_run_folder();
  std::filesystem::create_directories(folder, error);
  const std::string name = file_name_of(run_name);
  const std::filesystem::path kept = folder / (name + ".transcript.txt");
  const std::filesystem::path page = folder / (name + ".transcript.html");
  std::filesystem::copy_file(transcript, kept, std::filesystem::copy_options::overwrite_existing,
                             error);
  if (error) return "could not keep the transcript " + transcript.string() + ": " + error.message();
  const HostProgramRun made =
      run_host_program(built_program("transcript-page"), {kept.string(), page.string()});
  if (made.exit_status != 0) {
    std::string why = made.standard_error;
    while (!why.empty() && why.back() == '\n') why.pop_back();
    return "transcript of the failing run: " + kept.string() +
           " (no page: " + (why.empty() ? "transcript-page did not run" : why) + ")";
  }
  return "page of the failing run: " + page.string();
}

}  // namespace dos::test_support

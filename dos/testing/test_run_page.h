#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dos::test_support {

// Keeps what a failing end-to-end run showed, for the person who reads the test's log: a copy
// of its TRANSCRIPT and the page that the built transcript-page makes of it, named after
// RUN_NAME ("Suite.Test"), in the folder of the build's test log (Testing/Temporary), or in
// SUITE_TEST_LOGS when set; in the temporary directory when the build is not known. Returns the
// line to put in the test's output: where the page is, or why there is none.
std::string keep_failing_run_page(const std::filesystem::path& transcript,
                                  std::string_view run_name);

}  // namespace dos::test_support

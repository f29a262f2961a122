#pragma once

// For the test machines of the end-to-end tests, which run programs headless: when a test
// fails, the run that it looked at is kept with its page, for the person who reads the log.

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>

#include "dos/testing/test_run_page.h"

namespace dos::test_support {

// A member of a test machine, made with the file that the machine's runs write their
// transcript to. When it goes, if the current test has failed while it lived, it keeps that
// transcript and its page under the test's name (keep_failing_run_page) and says where in the
// test's output. A machine made after the test had failed keeps nothing: the first failing
// machine's page stays under the name. It must go before the machine's files do.
class FailingRunKeeper {
 public:
  explicit FailingRunKeeper(std::filesystem::path transcript)
      : transcript_(std::move(transcript)), failed_before_(::testing::Test::HasFailure()) {}
  FailingRunKeeper(const FailingRunKeeper&) = delete;
  FailingRunKeeper& operator=(const FailingRunKeeper&) = delete;

  ~FailingRunKeeper() {
    if (failed_before_ || !::testing::Test::HasFailure()) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr) return;
    try {
      std::cout << keep_failing_run_page(transcript_,
                                         std::string(test->test_suite_name()) + "." + test->name())
                << std::endl;
    } catch (const std::exception& error) {  // a destructor must not throw
      std::cout << "the failing run was not kept: " << error.what() << std::endl;
    }
  }

 private:
  std::filesystem::path transcript_;
  bool failed_before_;
};

}  // namespace dos::test_support

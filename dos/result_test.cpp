#include "dos/result.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <string_view>

#include "dos/errors.h"
#include "dos/testing/test_run.h"

namespace dos {
namespace {

using test_support::built_program;
using test_support::ProgramRun;
using test_support::run_host_program;

TEST(Result, HoldsAValueOrAFailureWithItsCodeAndMessage) {
  Result<std::string> found = std::string("C:\\QV");
  ASSERT_TRUE(found);
  EXPECT_EQ(found.error(), 0);
  EXPECT_EQ(found.message(), "");
  EXPECT_EQ(*found, "C:\\QV");
  EXPECT_EQ(found->size(), 5u);
  EXPECT_EQ(found.value_or("none"), "C:\\QV");

  const Result<std::string> missing = Failure{error::path_not_found};
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.error(), 3);
  EXPECT_EQ(missing.message(), "");
  EXPECT_EQ(missing.value_or("none"), "none");

  const Result<int> refused = Failure{error::invalid_data, "machine.ini:2: syntax error"};
  EXPECT_EQ(refused.failure().code, 13);
  EXPECT_EQ(refused.message(), "machine.ini:2: syntax error");
}

TEST(Result, MovesOutAValueThatCannotBeCopied) {
  Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
  const std::unique_ptr<int> taken = std::move(made).value();
  EXPECT_EQ(*taken, 7);
}

TEST(ResultStatus, IsDoneOrAFailure) {
  const Status done;
  EXPECT_TRUE(done);
  EXPECT_EQ(done.error(), 0);
  const Status failed = Failure{error::access_denied};
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error(), 5);
  // A code from the edge of the layer: 0 is done, anything else the failure with that code.
  EXPECT_TRUE(status_from_code(0));
  EXPECT_EQ(status_from_code(152).error(), 152);
}

// DOS_TRY hands a failure up with its code and message, into a result of another type, and
// evaluates its call once; on success the caller runs on.
Result<int> parse_count(std::string_view text) {
  if (text.empty()) return Failure{error::invalid_data, "count: empty"};
  return static_cast<int>(text.size());
}

Result<std::string> doubled_count(std::string_view text, int& calls) {
  Result<int> count = parse_count(text);
  DOS_TRY(count);
  DOS_TRY((++calls, Status{}));
  return std::to_string(*count * 2);
}

Status checked_count(std::string_view text, int& calls) {
  DOS_TRY(doubled_count(text, calls));
  return {};
}

TEST(Result, TryPassesAFailureUpWithItsMessageAndRunsOnAfterSuccess) {
  int calls = 0;
  EXPECT_EQ(doubled_count("abc", calls).value_or("failed"), "6");
  EXPECT_EQ(calls, 1);

  const Status failed = checked_count("", calls);
  EXPECT_EQ(failed.error(), error::invalid_data);
  EXPECT_EQ(failed.message(), "count: empty");
  EXPECT_EQ(calls, 1);  // the failure stopped the caller before its next call
  EXPECT_EQ(failure_text(failed.failure()), "count: empty");
  EXPECT_EQ(failure_text(Failure{error::access_denied}), "DOS error 5");
}

// Misuse is a programming fault: the program stops at once (abort) and says what was misused,
// rather than reading a value that is not there.
TEST(Result, MisuseStopsTheProgramAndSaysWhy) {
  struct Misuse {
    const char* tail;
    const char* says;
  };
  for (const Misuse& misuse :
       {Misuse{"value", "dos::Result: the value of a failed call (DOS error 2: C:\\NONE.DAT)\n"},
        Misuse{"failure", "dos::Result: the failure of a call that succeeded\n"},
        Misuse{"code", "dos::Result: a failure without a DOS code (DOS error 0)\n"}}) {
    const ProgramRun run = run_host_program(built_program("result_probe"), {misuse.tail});
    EXPECT_EQ(run.signal, SIGABRT) << misuse.tail;
    EXPECT_EQ(run.standard_output, "") << misuse.tail;
    EXPECT_EQ(run.standard_error, misuse.says) << misuse.tail;
  }
  const ProgramRun fine = run_host_program(built_program("result_probe"), {"none"});
  EXPECT_EQ(fine.exit_status, 0);
  EXPECT_EQ(fine.standard_output, "ran on\n");
}

}  // namespace
}  // namespace dos

#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace dos {

// Why a call of the DOS layer failed: its DOS error code (see errors.h), never 0, and a message
// where the code alone does not tell enough (the file and line of a bad machine.ini, a terminal
// that is too small). Empty otherwise: callers word the common codes themselves.
struct Failure {
  explicit Failure(int code_, std::string message_ = {})
      : code(code_), message(std::move(message_)) {}

  int code;
  std::string message;
};

namespace result_detail {

// Misuse of a result is a programming fault: stop at once and say which, rather than run on
// with a value that is not there.
[[noreturn]] inline void stop_on_misuse(const char* fault, const Failure* failure) {
  if (failure != nullptr) {
    std::fprintf(stderr, "dos::Result: %s (DOS error %d%s%s)\n", fault, failure->code,
                 failure->message.empty() ? "" : ": ", failure->message.c_str());
  } else {
    std::fprintf(stderr, "dos::Result: %s\n", fault);
  }
  std::fflush(stderr);
  std::abort();
}

// A failure must carry its code: with 0 it would read as success to every caller that tests
// error() against 0.
inline Failure checked_failure(Failure failure) {
  if (failure.code == 0) stop_on_misuse("a failure without a DOS code", &failure);
  return failure;
}

}  // namespace result_detail

// The outcome of a call of the DOS layer: a value, or the Failure that kept it from one.
// Reading the value of a failure (value, *, ->) stops the program; test ok() first.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : outcome_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(Failure failure)                                                  // NOLINT: implicit
      : outcome_(std::in_place_index<1>, result_detail::checked_failure(std::move(failure))) {}

  bool ok() const { return outcome_.index() == 0; }
  explicit operator bool() const { return ok(); }
  // The DOS error code; 0 when the call succeeded.
  int error() const { return ok() ? 0 : std::get<1>(outcome_).code; }
  // The failure's message; empty when it has none or the call succeeded.
  const std::string& message() const {
    static const std::string none;
    return ok() ? none : std::get<1>(outcome_).message;
  }
  // The failure itself, to pass it on; only for a failed call.
  const Failure& failure() const {
    if (ok()) result_detail::stop_on_misuse("the failure of a call that succeeded", nullptr);
    return std::get<1>(outcome_);
  }

  T& value() & { return checked(); }
  const T& value() const& { return checked(); }
  T&& value() && { return std::move(checked()); }
  T& operator*() & { return checked(); }
  const T& operator*() const& { return checked(); }
  T&& operator*() && { return std::move(checked()); }
  T* operator->() { return &checked(); }
  const T* operator->() const { return &checked(); }

  // The value, or FALLBACK for a failed call.
  template <class U>
  T value_or(U&& fallback) const& {
    return ok() ? std::get<0>(outcome_) : static_cast<T>(std::forward<U>(fallback));
  }

 private:
  T& checked() {
    if (!ok()) result_detail::stop_on_misuse("the value of a failed call", &std::get<1>(outcome_));
    return std::get<0>(outcome_);
  }
  const T& checked() const {
    if (!ok()) result_detail::stop_on_misuse("the value of a failed call", &std::get<1>(outcome_));
    return std::get<0>(outcome_);
  }

  std::variant<T, Failure> outcome_;
};

// The outcome of a call that gives no value: done, or the Failure.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;      // done
  Result(Failure failure)  // NOLINT: implicit
      : failure_(result_detail::checked_failure(std::move(failure))) {}

  bool ok() const { return !failure_.has_value(); }
  explicit operator bool() const { return ok(); }
  int error() const { return failure_ ? failure_->code : 0; }
  const std::string& message() const {
    static const std::string none;
    return failure_ ? failure_->message : none;
  }
  const Failure& failure() const {
    if (!failure_) result_detail::stop_on_misuse("the failure of a call that succeeded", nullptr);
    return *failure_;
  }

 private:
  std::optional<Failure> failure_;
};

// A call that gives no value.
using Status = Result<void>;

// Passes a failed call up to the caller, message and all: `DOS_TRY(write_all(file, bytes));`,
// or `DOS_TRY(opened);` after `Result<File> opened = open_file(...)`. The enclosing function
// returns a Result of any type; a result named by the argument is not copied.
#define DOS_TRY(result_expression)                                         \
  do {                                                                     \
    if (auto&& dos_try_result_ = (result_expression); !dos_try_result_.ok()) \
      return dos_try_result_.failure();                                    \
  } while (false)

// The words for FAILURE on the standard error stream: its message, or its code where it has none.
inline std::string failure_text(const Failure& failure) {
  if (!failure.message.empty()) return failure.message;
  return "DOS error " + std::to_string(failure.code);
}

// Writes FAILURE to the standard error stream once, as a program's last word before it ends.
inline void report_failure(const Failure& failure) {
  std::fprintf(stderr, "%s\n", failure_text(failure).c_str());
}

// Done, or the failure with CODE when it is not 0: for the edges where a DOS code arrives as a
// number (the host's calls, an errno turned into a code).
inline Status status_from_code(int code) {
  if (code == 0) return {};
  return Failure{code, {}};
}

}  // namespace dos

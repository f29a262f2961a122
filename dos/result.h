#pragma once

#include <optional>
#include <utility>

namespace dos {

// The DOS error code that stopped an operation (see errors.h).
struct Failure {
  int code = 0;
};

// A value, or the DOS error code of the operation that could not produce it.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}      // NOLINT: implicit by design
  Result(Failure failure) : error_(failure.code) {}  // NOLINT: implicit by design

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  // 0 when the operation succeeded.
  int error() const { return error_; }

  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  int error_ = 0;
};

}  // namespace dos

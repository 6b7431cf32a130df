#pragma once
#include <string>
#include <utility>
#include <variant>

#include "platform/base/Check.h"

namespace party {

// Why an operation that may fail did not produce its value.
struct Failure {
  std::string reason;
};

// A value or the reason there is none (g++ 12 has no std::expected).
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}            // NOLINT(google-explicit-constructor)
  Result(Failure failure) : state_(std::move(failure)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& {
    check(ok(), "value() of a failed Result");
    return std::get<0>(state_);
  }
  T&& value() && {
    check(ok(), "value() of a failed Result");
    return std::get<0>(std::move(state_));
  }
  const std::string& error() const {
    check(!ok(), "error() of a successful Result");
    return std::get<1>(state_).reason;
  }

 private:
  std::variant<T, Failure> state_;
};

struct Done {};
// The outcome of an operation that has no value to give back.
using Status = Result<Done>;

}  // namespace party

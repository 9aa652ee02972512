#pragma once
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// The outcome of an operation on outside input: a value, or a text saying what went wrong.
// Nothing in the platform layer throws; callers branch on ok().
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}

  [[nodiscard]] static Result Failure(std::string error) { return Result(ErrorTag{}, std::move(error)); }

  [[nodiscard]] bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  [[nodiscard]] T& value() & {
    assert(ok());
    return std::get<0>(data_);
  }
  [[nodiscard]] const T& value() const& {
    assert(ok());
    return std::get<0>(data_);
  }
  [[nodiscard]] T&& value() && {
    assert(ok());
    return std::get<0>(std::move(data_));
  }
  [[nodiscard]] T value_or(T fallback) const& { return ok() ? std::get<0>(data_) : std::move(fallback); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // Empty when ok().
  [[nodiscard]] const std::string& error() const {
    static const std::string none;
    return ok() ? none : std::get<1>(data_);
  }

 private:
  struct ErrorTag {};
  Result(ErrorTag, std::string error) : data_(std::in_place_index<1>, std::move(error)) {}

  std::variant<T, std::string> data_;
};

// A Result without a value: success, or an error text.
class [[nodiscard]] Status {
 public:
  Status() = default;
  [[nodiscard]] static Status Success() { return {}; }
  [[nodiscard]] static Status Failure(std::string error) {
    Status s;
    s.failed_ = true;
    s.error_ = std::move(error);
    return s;
  }

  [[nodiscard]] bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

}  // namespace engine

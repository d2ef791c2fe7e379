#pragma once
// A value, or why there is none: what every load of design data and every tool's
// computation hands back. The error names the file and the field, or the object it
// is about ("lucky_farm.json: machine.mill.slots: ..."), and is never empty on a
// failure. (The library's std::expected comes with C++23.)
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace slots {

template <class T>
class Result {
 public:
  Result(T value) : _value(std::move(value)) {}  // NOLINT: a value is a result
  static Result Failure(std::string why) {
    Result r;
    r._error = why.empty() ? "failed" : std::move(why);
    return r;
  }

  bool ok() const { return _value.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return _error; }

  // The value; asking a failure for it throws, with its error.
  T& value() & {
    Check();
    return *_value;
  }
  const T& value() const& {
    Check();
    return *_value;
  }
  T&& value() && {
    Check();
    return std::move(*_value);
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  Result() = default;
  void Check() const {
    if (!_value) throw std::logic_error("no value: " + _error);
  }

  std::optional<T> _value;
  std::string _error;
};

}  // namespace slots

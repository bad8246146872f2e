#pragma once
// Failures of file access and validation travel as values carrying a Korean
// message for the user; no exceptions cross subsystem boundaries.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace ternolk {

enum class ErrorKind {
  Missing,     // the file is not in the game folder
  Short,       // the file ends before the area asked for
  Unreadable,  // the file exists but could not be read
  ReadOnly,    // the file may not be written
  Range,       // a value lies outside its field's stored range
  Changed,     // another program changed the bytes since they were read; nothing written
  Busy,        // another program is writing the game folder; nothing written
  Other,
};

// What went wrong, for the user (the message) and for the program (the
// kind, and the file and key it is about): callers decide on the fields,
// never on the message's words.
struct Error {
  Error() = default;
  Error(ErrorKind k, std::string m, std::string f = {}, std::string ky = {})
      : kind(k), message(std::move(m)), file(std::move(f)), key(std::move(ky)) {}

  ErrorKind kind = ErrorKind::Other;
  std::string message;      // Korean, names the file or the field
  std::string file;         // the file it is about, when one (as its name was asked for)
  std::string key;          // the field's key it is about, when one
  bool unknownKey = false;  // `key` is no key of the record at all
};

template <class T>
class [[nodiscard]] Result {
public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const Error& error() const { return std::get<1>(v_); }

private:
  std::variant<T, Error> v_;
};

// Result of an operation that produces nothing but may fail.
class [[nodiscard]] Status {
public:
  Status() = default;
  Status(Error error) : error_(std::move(error)) {}
  static Status success() { return {}; }

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *error_; }

private:
  std::optional<Error> error_;
};

inline Error rangeError(std::string message) { return Error{ErrorKind::Range, std::move(message)}; }
// A KEY=VALUE whose key the record does not have (a usage error).
inline Error unknownKeyError(std::string key) {
  Error e{ErrorKind::Range, "알 수 없는 키입니다: " + key, {}, key};
  e.unknownKey = true;
  return e;
}

}  // namespace ternolk

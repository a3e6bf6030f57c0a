#pragma once
// The errors of the strict accessors and string helpers. Each kind is a class of its own, and
// none is a CorvaneException: a malformed answer is told apart from a failure the server
// reported.

#include <stdexcept>

namespace Corvane::Extensions {

// A key that is not there.
class KeyNotFoundException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A value of another JSON type than the one asked for.
class InvalidCastException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Text that is no version, date-time, number or Base64.
class FormatException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An argument out of its range, such as a negative length or an empty list.
class ArgumentException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Corvane::Extensions

#pragma once
// The errors this library raises into streams, so that catchError can match them by type.

#include <stdexcept>
#include <string>

namespace platform::rx {

// timeout(): no value arrived in time.
class TimeoutException : public std::runtime_error {
  public:
    TimeoutException() : std::runtime_error("The operation has timed out.") {}
    explicit TimeoutException(const std::string& message) : std::runtime_error(message) {}
};

// first(): the stream ended without a (matching) value.
class EmptySequenceException : public std::runtime_error {
  public:
    EmptySequenceException() : std::runtime_error("Sequence contains no matching element.") {}
};

// ReactiveDictionary::add() with a key that is already there.
class DuplicateKeyException : public std::invalid_argument {
  public:
    DuplicateKeyException()
        : std::invalid_argument("An item with the same key has already been added.") {}
};

}  // namespace platform::rx

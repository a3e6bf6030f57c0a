#pragma once
// The one error type of platform::crypto: bad keys and settings, failed deciphering, bad Base64.

#include <stdexcept>
#include <string>

namespace platform::crypto {

class CryptoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::crypto

#pragma once
// Internal to platform/crypto: turns OpenSSL's error queue into a CryptoError.

#include <string_view>

namespace platform::crypto::detail {

// Throws CryptoError with `what` followed by the first queued OpenSSL reason, and clears the
// queue so that a later call does not report a stale reason.
[[noreturn]] void throwOpenSslError(std::string_view what);

}  // namespace platform::crypto::detail

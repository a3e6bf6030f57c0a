/*
 * Builds the CryptoError text from the caller's words and the oldest entry in OpenSSL's error
 * queue, which belongs to the current thread.
 */
#include "platform/crypto/openssl_error.h"

#include <string>

#include <openssl/err.h>

#include "platform/crypto/error.h"

namespace platform::crypto::detail {

void throwOpenSslError(std::string_view what) {
    std::string message(what);
    // With an empty queue the message is `what` alone.
    if (unsigned long code = ERR_get_error(); code != 0) {
        char reason[256];
        ERR_error_string_n(code, reason, sizeof reason);
        message += " (";
        message += reason;
        message += ')';
    }
    ERR_clear_error();
    throw CryptoError(message);
}

}  // namespace platform::crypto::detail

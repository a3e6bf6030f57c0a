/*
 * Draws random bytes from RAND_bytes piece by piece and throws CryptoError on failure, so a normal
 * return means the whole buffer was filled.
 */
#include "platform/crypto/random.h"

#include <algorithm>
#include <climits>

#include <openssl/rand.h>

#include "platform/crypto/openssl_error.h"

namespace platform::crypto {

void fillRandom(std::span<std::uint8_t> out) {
    // RAND_bytes counts in int.
    while (!out.empty()) {
        const std::size_t chunk = std::min<std::size_t>(out.size(), INT_MAX);
        if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1) {
            detail::throwOpenSslError("random generator failed");
        }
        // Steps past the filled part; an empty span never reaches OpenSSL.
        out = out.subspan(chunk);
    }
}

Bytes randomBytes(std::size_t count) {
    Bytes bytes(count);
    fillRandom(bytes);
    return bytes;
}

}  // namespace platform::crypto

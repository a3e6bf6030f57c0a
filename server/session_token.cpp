#include "server/session_token.h"

#include "platform/crypto/bytes.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/random.h"

namespace pallix::server {

std::string newSessionId() {
    return platform::crypto::toHexLower(platform::crypto::randomBytes(16));
}

// Hashes the hexadecimal text, not the 16 raw bytes behind it, so callers must pass the id exactly
// as newSessionId returned it.
std::string sessionHash(std::string_view sessionId) {
    return platform::crypto::toHexLower(
        platform::crypto::sha256(platform::crypto::bytesOf(sessionId)));
}

}  // namespace pallix::server

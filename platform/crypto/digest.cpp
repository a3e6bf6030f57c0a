#include "platform/crypto/digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "platform/crypto/openssl_error.h"

namespace platform::crypto {
namespace {

// Fetched once: an implicit fetch on every call costs more than hashing a short text.
// Kept for the life of the process.
const EVP_MD* fetched(const char* name) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (md == nullptr) detail::throwOpenSslError(std::string("digest unavailable: ") + name);
    return md;
}

template <std::size_t N>
std::array<std::uint8_t, N> digest(const EVP_MD* md, ByteView data) {
    std::array<std::uint8_t, N> out{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1 ||
        length != N) {
        detail::throwOpenSslError("digest failed");
    }
    return out;
}

}  // namespace

Md5Digest md5(ByteView data) {
    static const EVP_MD* const md = fetched("MD5");
    return digest<16>(md, data);
}

Sha256Digest sha256(ByteView data) {
    static const EVP_MD* const md = fetched("SHA256");
    return digest<32>(md, data);
}

Sha256Digest hmacSha256(ByteView key, ByteView data) {
    static const EVP_MD* const md = fetched("SHA256");
    Sha256Digest out{};
    unsigned int length = 0;
    // A key longer than the digest's block is hashed first (RFC 2104); doing it here keeps
    // any key length within HMAC's int.
    Sha256Digest hashedKey;
    if (key.size() > static_cast<std::size_t>(EVP_MD_get_block_size(md))) {
        hashedKey = sha256(key);
        key = hashedKey;
    }
    // An empty key must still be a pointer: OpenSSL reads a null key as "no key given".
    static const std::uint8_t kNoKey = 0;
    if (HMAC(md, key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()), data.data(),
             data.size(), out.data(), &length) == nullptr ||
        length != out.size()) {
        detail::throwOpenSslError("HMAC-SHA256 failed");
    }
    return out;
}

}  // namespace platform::crypto

/*
 * Enciphers and deciphers whole messages with AES or Triple DES through two OpenSSL contexts, one
 * per direction, both held in State. The constructor checks the lengths, fetches the cipher and
 * keys both contexts; after that, each message re-arms its context, runs the data through update
 * and ends with the final call. Padding has two sources: OpenSSL handles PKCS #7 in CBC and ECB,
 * and the functions of padding.h handle the other combinations, before enciphering and after
 * deciphering.
 */
#include "platform/crypto/block_cipher.h"

#include <algorithm>
#include <array>
#include <string>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/crypto/error.h"
#include "platform/crypto/openssl_error.h"

namespace platform::crypto {
namespace {

struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherFree>;
using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

// EVP counts in int: longer input goes through in chunks of whole blocks.
constexpr std::size_t kUpdateChunk = std::size_t{1} << 30;

// The result is part of the name given to EVP_CIPHER_fetch as well as of the error messages, so a
// change of spelling here changes which cipher is looked up.
const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::Cbc:
            return "CBC";
        case Mode::Ecb:
            return "ECB";
        case Mode::Ofb:
            return "OFB";
        case Mode::Cfb:
            return "CFB";
        case Mode::Cts:
            return "CTS";
    }
    return "?";
}

const char* algorithmName(Algorithm algorithm) {
    return algorithm == Algorithm::Aes ? "AES" : "Triple DES";
}

// OFB and CFB turn the cipher into a key stream and accept text of any length; CBC and ECB can
// only take whole blocks.
bool isBlockMode(Mode mode) {
    return mode == Mode::Cbc || mode == Mode::Ecb;
}

// A 16-byte AES key in CBC gives "AES-128-CBC". Triple DES ignores keyLength, since its key has
// been expanded to 24 bytes by then.
std::string evpName(Algorithm algorithm, std::size_t keyLength, Mode mode) {
    if (algorithm == Algorithm::Aes) {
        return "AES-" + std::to_string(keyLength * 8) + "-" + modeName(mode);
    }
    return std::string("DES-EDE3-") + modeName(mode);
}

}  // namespace

struct BlockCipher::State {
    Algorithm algorithm;
    Mode mode;
    Padding padding;
    std::size_t block;
    bool opensslPads;  // PKCS #7 in a block mode is OpenSSL's own
    bool hasIv;
    std::array<std::uint8_t, 16> iv{};
    CipherPtr cipher;
    ContextPtr encryptor;
    ContextPtr decryptor;

    // Brings a keyed context back to the start of a message: same key, the original vector.
    void arm(EVP_CIPHER_CTX* ctx, int encrypting) const {
        // Null for the cipher and the key keeps those already in the context, so no key schedule
        // is computed again. The vector has to be given each time because the previous message has
        // moved the chaining state on, even if that message ended in an exception.
        if (EVP_CipherInit_ex2(ctx, nullptr, nullptr, hasIv ? iv.data() : nullptr, encrypting,
                               nullptr) != 1 ||
            EVP_CIPHER_CTX_set_padding(ctx, opensslPads ? 1 : 0) != 1) {
            detail::throwOpenSslError("cipher reset failed");
        }
    }

    // Returns the bytes written so far, which can be fewer than the bytes read: OpenSSL holds back
    // an incomplete block, and the last whole one when it is to remove padding. The final call
    // settles what is held. Empty input makes no call and returns 0.
    static std::size_t update(EVP_CIPHER_CTX* ctx, ByteView in, std::uint8_t* out) {
        std::size_t written = 0;
        while (!in.empty()) {
            const std::size_t chunk = std::min(in.size(), kUpdateChunk);
            int n = 0;
            if (EVP_CipherUpdate(ctx, out + written, &n, in.data(), static_cast<int>(chunk)) != 1) {
                detail::throwOpenSslError("cipher update failed");
            }
            written += static_cast<std::size_t>(n);
            in = in.subspan(chunk);
        }
        return written;
    }
};

BlockCipher::BlockCipher(Algorithm algorithm, Mode mode, Padding padding, ByteView key, ByteView iv)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.algorithm = algorithm;
    s.mode = mode;
    s.padding = padding;
    s.block = algorithm == Algorithm::Aes ? 16 : 8;
    s.opensslPads = padding == Padding::Pkcs7 && isBlockMode(mode);

    if (mode == Mode::Cts) {
        throw CryptoError(std::string("CTS mode is not supported for ") + algorithmName(algorithm) +
                          "; use CBC, ECB, OFB or CFB");
    }

    // Two-key Triple DES is three-key Triple DES with K3 = K1.
    std::array<std::uint8_t, 24> expanded{};
    if (algorithm == Algorithm::Aes) {
        if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
            throw CryptoError("AES key must be 16, 24 or 32 bytes long, not " +
                              std::to_string(key.size()));
        }
    } else {
        if (key.size() != 16 && key.size() != 24) {
            throw CryptoError("Triple DES key must be 16 or 24 bytes long, not " +
                              std::to_string(key.size()));
        }
        std::copy(key.begin(), key.end(), expanded.begin());
        // Bytes 0 to 7, K1, are repeated at 16 to 23, after K1 and K2.
        if (key.size() == 16) std::copy_n(key.begin(), 8, expanded.begin() + 16);
        // From here key views the local array and its size is 24 for both key lengths. It must not
        // be read after the array is wiped below.
        key = expanded;
    }

    s.hasIv = mode != Mode::Ecb;
    if (s.hasIv) {
        if (iv.size() != s.block) {
            throw CryptoError(std::string("initialisation vector for ") + algorithmName(algorithm) +
                              "-" + modeName(mode) + " must be " + std::to_string(s.block) +
                              " bytes long, not " + std::to_string(iv.size()));
        }
        // Triple DES fills only the first 8 of the 16 bytes; OpenSSL reads no more than the
        // cipher's vector length.
        std::copy(iv.begin(), iv.end(), s.iv.begin());
    } else if (!iv.empty() && iv.size() != s.block) {
        throw CryptoError("ECB takes no initialisation vector, got " + std::to_string(iv.size()) +
                          " bytes");
    }

    const std::string name = evpName(algorithm, key.size(), mode);
    s.cipher.reset(EVP_CIPHER_fetch(nullptr, name.c_str(), nullptr));
    if (!s.cipher) {
        OPENSSL_cleanse(expanded.data(), expanded.size());
        detail::throwOpenSslError("cipher unavailable: " + name);
    }
    s.encryptor.reset(EVP_CIPHER_CTX_new());
    s.decryptor.reset(EVP_CIPHER_CTX_new());
    const std::uint8_t* ivData = s.hasIv ? s.iv.data() : nullptr;
    // The result is kept rather than thrown on at once, so that the expanded key is wiped on
    // success and failure alike. The && order keeps a context that could not be allocated out of
    // the init calls.
    const bool keyed =
        s.encryptor && s.decryptor &&
        EVP_CipherInit_ex2(s.encryptor.get(), s.cipher.get(), key.data(), ivData, 1, nullptr) ==
            1 &&
        EVP_CipherInit_ex2(s.decryptor.get(), s.cipher.get(), key.data(), ivData, 0, nullptr) == 1;
    OPENSSL_cleanse(expanded.data(), expanded.size());
    if (!keyed) detail::throwOpenSslError("cipher set-up failed: " + name);
}

// Defaulted here and not in the header because unique_ptr needs the complete State to delete it. A
// moved-from object has a null state_ and may only be destroyed or assigned to.
BlockCipher::~BlockCipher() = default;
BlockCipher::BlockCipher(BlockCipher&&) noexcept = default;
BlockCipher& BlockCipher::operator=(BlockCipher&&) noexcept = default;

Algorithm BlockCipher::algorithm() const {
    return state_->algorithm;
}
Mode BlockCipher::mode() const {
    return state_->mode;
}
Padding BlockCipher::padding() const {
    return state_->padding;
}
std::size_t BlockCipher::blockSize() const {
    return state_->block;
}

// Padding adds at most one whole block: 16 bytes of text under AES with PKCS #7 become 32.
std::size_t BlockCipher::outputBound(std::size_t inputSize) const {
    return inputSize + state_->block;
}

std::size_t BlockCipher::encrypt(ByteView plain, std::span<std::uint8_t> out) {
    State& s = *state_;
    if (out.size() < outputBound(plain.size())) throw CryptoError("output buffer too small");
    if (s.padding == Padding::None && isBlockMode(s.mode) && plain.size() % s.block != 0) {
        throw CryptoError("text of " + std::to_string(plain.size()) +
                          " bytes is not a whole number of " + std::to_string(s.block) +
                          "-byte blocks, and the padding is None");
    }
    EVP_CIPHER_CTX* ctx = s.encryptor.get();
    s.arm(ctx, 1);

    std::size_t written = 0;
    // Must be 0 when OpenSSL pads, or the text would be padded twice.
    const std::size_t padLength =
        s.opensslPads ? 0 : paddingLength(s.padding, plain.size(), s.block);
    if (padLength == 0) {
        written = State::update(ctx, plain, out.data());
    } else {
        // The last block is the text's tail plus the padding, built aside so that the text
        // itself is never copied.
        const std::size_t tail = plain.size() % s.block;
        // With AES and ANSI X9.23, 11 bytes of text give a tail of 11 and 5 bytes of padding, and
        // this first call passes nothing. With 16 bytes the tail is 0, the whole text goes here
        // and the last block is padding alone.
        written = State::update(ctx, plain.first(plain.size() - tail), out.data());
        std::array<std::uint8_t, 16> last{};
        std::copy(plain.end() - static_cast<std::ptrdiff_t>(tail), plain.end(), last.begin());
        writePadding(s.padding, std::span(last).subspan(tail, padLength));
        written += State::update(ctx, ByteView(last).first(tail + padLength), out.data() + written);
    }
    int n = 0;
    // Writes the PKCS #7 block when OpenSSL pads; otherwise whole blocks have gone in and nothing
    // is left to write.
    if (EVP_CipherFinal_ex(ctx, out.data() + written, &n) != 1) {
        detail::throwOpenSslError("encryption failed");
    }
    return written + static_cast<std::size_t>(n);
}

std::size_t BlockCipher::decrypt(ByteView cipherText, std::span<std::uint8_t> out) {
    State& s = *state_;
    if (out.size() < outputBound(cipherText.size())) throw CryptoError("output buffer too small");
    // The one case in which cipher text can have any length; padded text is whole blocks in stream
    // modes too.
    const bool streamWithoutPadding = !isBlockMode(s.mode) && s.padding == Padding::None;
    if (!streamWithoutPadding && cipherText.size() % s.block != 0) {
        throw CryptoError("cipher text of " + std::to_string(cipherText.size()) +
                          " bytes is not a whole number of " + std::to_string(s.block) +
                          "-byte blocks");
    }
    EVP_CIPHER_CTX* ctx = s.decryptor.get();
    s.arm(ctx, 0);

    std::size_t written = State::update(ctx, cipherText, out.data());
    int n = 0;
    // OpenSSL checks its PKCS #7 padding here, after update has already written to out, so the
    // contents of out mean nothing once this throws. Empty cipher text passes the length check
    // above and fails here if OpenSSL expects padding.
    if (EVP_CipherFinal_ex(ctx, out.data() + written, &n) != 1) {
        detail::throwOpenSslError("decryption failed: bad padding (wrong key or corrupted data)");
    }
    written += static_cast<std::size_t>(n);
    if (s.opensslPads) return written;
    // Only the length shrinks: the padding bytes stay in out beyond the returned count.
    return unpaddedLength(s.padding, ByteView(out.data(), written), s.block);
}

Bytes BlockCipher::encrypt(ByteView plain) {
    Bytes out(outputBound(plain.size()));
    out.resize(encrypt(plain, out));
    return out;
}

Bytes BlockCipher::decrypt(ByteView cipherText) {
    Bytes out(outputBound(cipherText.size()));
    out.resize(decrypt(cipherText, out));
    return out;
}

}  // namespace platform::crypto

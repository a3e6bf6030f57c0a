/*
 * Supplies the Triple DES algorithm objects for the shared CryptoObject base, which receives the
 * constants before this class builds its providers.
 */
#include "toolkit/cryptography/triple_des_crypto_object.h"

#include <array>
#include <string>

#include "platform/crypto/error.h"

namespace Corvane::Runtime::Cryptography {

using platform::crypto::BlockCipher;
using platform::crypto::CryptoError;

TripleDesCryptoObject::TripleDesCryptoObject(CryptoObjectConstants constants)
    : CryptoObject(std::move(constants)) {
    // Called from this body because a virtual call made inside the base constructor would not
    // reach this class's createProvider.
    createProviders();
}

std::unique_ptr<BlockCipher> TripleDesCryptoObject::createProvider(std::string_view key,
                                                                   int keySize, int /*blockSize*/,
                                                                   PaddingMode padding,
                                                                   CipherMode mode) {
    // The size is only checked, not passed on: BlockCipher gets the key's bytes alone.
    if (keySize != 128 && keySize != 192) {
        throw CryptoError("Triple DES key size must be 128 or 192 bits, not " +
                          std::to_string(keySize));
    }
    // Eight bytes, one 64-bit Triple DES block.
    static constexpr std::array<std::uint8_t, 8> kZeroVector{};
    return std::make_unique<BlockCipher>(platform::crypto::Algorithm::TripleDes, toCipherMode(mode),
                                         toCipherPadding(padding), platform::crypto::bytesOf(key),
                                         kZeroVector);
}

}  // namespace Corvane::Runtime::Cryptography

/*
 * Supplies the AES cipher for the CryptoObject base: createProvider checks the sizes, translates
 * mode and padding, and builds a BlockCipher from the key's bytes.
 */
#include "toolkit/cryptography/aes_crypto_object.h"

#include <array>
#include <string>

#include "platform/crypto/error.h"

namespace Corvane::Runtime::Cryptography {

using platform::crypto::BlockCipher;
using platform::crypto::CryptoError;

AesCryptoObject::AesCryptoObject(CryptoObjectConstants constants)
    : CryptoObject(std::move(constants)) {
    // Called here and not left to the base constructor, where a virtual call would not yet reach
    // this class's createProvider.
    createProviders();
}

std::unique_ptr<BlockCipher> AesCryptoObject::createProvider(std::string_view key, int keySize,
                                                             int blockSize, PaddingMode padding,
                                                             CipherMode mode) {
    // The size is checked but not passed on: 256 with a 16-byte key text passes here, and the
    // cipher gets those 16 bytes.
    if (keySize != 128 && keySize != 192 && keySize != 256) {
        throw CryptoError("AES key size must be 128, 192 or 256 bits, not " +
                          std::to_string(keySize));
    }
    if (blockSize != 128) {
        throw CryptoError("AES block size must be 128 bits, not " + std::to_string(blockSize));
    }
    // The key text decides the key length; the key size only has to be one AES knows.
    static constexpr std::array<std::uint8_t, 16> kZeroVector{};
    return std::make_unique<BlockCipher>(platform::crypto::Algorithm::Aes, toCipherMode(mode),
                                         toCipherPadding(padding), platform::crypto::bytesOf(key),
                                         kZeroVector);
}

}  // namespace Corvane::Runtime::Cryptography

/*
 * Runs texts through a pair of block ciphers, with Base64 as the text form of the enciphered
 * bytes. createProviders() fills the pair from the settings; where a provider is null, the
 * direction that needs it throws. Both directions use scratch_, so a call overwrites the bytes of
 * the one before.
 */
#include "toolkit/cryptography/crypto_object.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/error.h"

namespace Corvane::Runtime::Cryptography {

using platform::crypto::BlockCipher;
using platform::crypto::CryptoError;

CryptoObject::CryptoObject(CryptoObjectConstants constants) : constants_(std::move(constants)) {}

CryptoObject::~CryptoObject() = default;

void CryptoObject::createProviders() {
    const CryptoObjectConstants& c = constants_;
    auto create = [&](const std::string& key, const char* name) {
        try {
            return createProvider(key, c.KeySize, c.BlockSize, c.Padding, c.Mode);
        } catch (const CryptoError& e) {
            throw CryptoError(std::string("[CryptoObject] cipher for ") + name + ": " + e.what());
        }
    };
    // EncKey goes first, so settings with two bad keys are reported under EncKey.
    encrypto_ = create(c.EncKey, "EncKey");
    decrypto_ = create(c.DecKey, "DecKey");
}

std::unique_ptr<BlockCipher> CryptoObject::createProvider(std::string_view, int, int, PaddingMode,
                                                          CipherMode) {
    return nullptr;
}

std::string CryptoObject::encrypto(std::string_view source) {
    if (!encrypto_) throw CryptoError("[CryptoObject::encrypto] no cipher to encipher with");
    const platform::crypto::ByteView plain = platform::crypto::bytesOf(source);
    // Room for the largest result first, then cut to the length actually written. With AES and
    // PKCS #7, the 7 bytes of {"a":1} become one 16-byte block and so 24 Base64 characters.
    scratch_.resize(encrypto_->outputBound(plain.size()));
    scratch_.resize(encrypto_->encrypt(plain, scratch_));
    return platform::crypto::base64Encode(scratch_);
}

std::string CryptoObject::decrypto(std::string_view source) {
    if (!decrypto_) throw CryptoError("[CryptoObject::decrypto] no cipher to decipher with");
    if (!platform::crypto::tryBase64Decode(source, scratch_)) return std::string(source);
    std::string text(decrypto_->outputBound(scratch_.size()), '\0');
    text.resize(
        decrypto_->decrypt(scratch_, {reinterpret_cast<std::uint8_t*>(text.data()), text.size()}));
    return text;
}

}  // namespace Corvane::Runtime::Cryptography

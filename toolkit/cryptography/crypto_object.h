#pragma once
// The payload cipher object: turns a text into enciphered Base64 text and back, with the two
// algorithm objects (one per key) that its settings describe. They are built once and every
// message starts afresh from the key and vector. Main thread only: one call at a time.

#include <memory>
#include <string>
#include <string_view>

#include "platform/crypto/block_cipher.h"
#include "platform/crypto/bytes.h"
#include "toolkit/cryptography/crypto_object_constants.h"

namespace Corvane::Runtime::Cryptography {

class CryptoObject {
  public:
    virtual ~CryptoObject();
    CryptoObject(const CryptoObject&) = delete;
    CryptoObject& operator=(const CryptoObject&) = delete;

    const CryptoObjectConstants& Constants() const { return constants_; }
    // The algorithm objects for enciphering (EncKey) and deciphering (DecKey); null for none.
    platform::crypto::BlockCipher* Encrypto() const { return encrypto_.get(); }
    platform::crypto::BlockCipher* Decrypto() const { return decrypto_.get(); }

    // UTF-8 text -> enciphered, padded bytes -> Base64 text.
    virtual std::string encrypto(std::string_view source);
    // Base64 text -> deciphered bytes with the padding removed -> UTF-8 text. Text that is no
    // Base64 comes back unchanged (an answer may carry its payload in the clear); a wrong key
    // or corrupted data throws platform::crypto::CryptoError.
    virtual std::string decrypto(std::string_view source);

  protected:
    explicit CryptoObject(CryptoObjectConstants constants);

    // Each variant's constructor calls this once it is whole, because a base constructor would
    // reach only the base's createProvider. Errors name the key they concern.
    void createProviders();

    // The algorithm object for one key; the base has none.
    virtual std::unique_ptr<platform::crypto::BlockCipher> createProvider(
        std::string_view key, int keySize, int blockSize, PaddingMode padding, CipherMode mode);

  private:
    CryptoObjectConstants constants_;
    std::unique_ptr<platform::crypto::BlockCipher> encrypto_;
    std::unique_ptr<platform::crypto::BlockCipher> decrypto_;
    // The enciphered bytes between cipher and Base64, kept so that its room is reused.
    platform::crypto::Bytes scratch_;
};

}  // namespace Corvane::Runtime::Cryptography

#pragma once
// AES with the settings' key size, 128-bit block, padding and mode, the key's UTF-8 bytes and
// a zero initialisation vector.

#include "toolkit/cryptography/crypto_object.h"

namespace Corvane::Runtime::Cryptography {

class AesCryptoObject final : public CryptoObject {
  public:
    // Throws platform::crypto::CryptoError for a key size other than 128, 192 or 256 bits, a
    // key text that is not 16, 24 or 32 bytes, a block size other than 128 bits, or CTS.
    explicit AesCryptoObject(CryptoObjectConstants constants);

  protected:
    std::unique_ptr<platform::crypto::BlockCipher> createProvider(std::string_view key, int keySize,
                                                                  int blockSize,
                                                                  PaddingMode padding,
                                                                  CipherMode mode) override;
};

}  // namespace Corvane::Runtime::Cryptography

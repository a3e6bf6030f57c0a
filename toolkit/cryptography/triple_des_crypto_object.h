#pragma once
// Triple DES with the settings' key size, padding and mode, the key's UTF-8 bytes (16 bytes
// for two keys, 24 for three) and a zero initialisation vector, as AES has: a vector drawn at
// random per algorithm object would differ between the enciphering and the deciphering object
// and between client and server, so that no mode but ECB could be read back.

#include "toolkit/cryptography/crypto_object.h"

namespace Corvane::Runtime::Cryptography {

class TripleDesCryptoObject final : public CryptoObject {
  public:
    // Throws platform::crypto::CryptoError for a key size other than 128 or 192 bits, a key
    // text that is not 16 or 24 bytes, or CTS. The block size stays 64 bits whatever is set.
    explicit TripleDesCryptoObject(CryptoObjectConstants constants);

  protected:
    std::unique_ptr<platform::crypto::BlockCipher> createProvider(std::string_view key, int keySize,
                                                                  int blockSize,
                                                                  PaddingMode padding,
                                                                  CipherMode mode) override;
};

}  // namespace Corvane::Runtime::Cryptography

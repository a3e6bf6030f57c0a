#pragma once
// No cipher: texts go out and come back as they are, without Base64.

#include "toolkit/cryptography/crypto_object.h"

namespace Corvane::Runtime::Cryptography {

class NonCryptoObject final : public CryptoObject {
  public:
    explicit NonCryptoObject(CryptoObjectConstants constants);

    std::string encrypto(std::string_view source) override { return std::string(source); }
    std::string decrypto(std::string_view source) override { return std::string(source); }
};

}  // namespace Corvane::Runtime::Cryptography

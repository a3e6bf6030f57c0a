#pragma once
// Test helper: puts a cipher object made from settings JSON in place of the shared one, and
// lets the next use load the settings again when it goes.

#include <memory>
#include <string_view>

#include "toolkit/cryptography/cipher.h"
#include "toolkit/cryptography/crypto_object_constants.h"
#include "toolkit/cryptography/crypto_object_factory.h"

namespace Corvane::Runtime::Network::testing {

// One key both ways, so that a test can encipher an answer with the request side.
constexpr std::string_view kAesSettings =
    R"({"Type": 1, "Padding": 2, "Mode": 1, "KeySize": 128, "BlockSize": 128,
        "EncKey": "0123456789abcdef", "DecKey": "0123456789abcdef"})";
constexpr std::string_view kPlainSettings =
    R"({"Type": 0, "Padding": 2, "Mode": 1, "KeySize": 128, "BlockSize": 128, "EncKey": ""})";

inline std::shared_ptr<Cryptography::CryptoObject> makeCipher(std::string_view settings) {
    return Cryptography::CryptoObjectFactory::create(
        Cryptography::CryptoObjectConstants::fromJson(settings));
}

class SharedCipher {
  public:
    explicit SharedCipher(std::string_view settings) {
        Cryptography::Cipher::setStaticContext(makeCipher(settings));
    }
    ~SharedCipher() { Cryptography::Cipher::setStaticContext(nullptr); }
    SharedCipher(const SharedCipher&) = delete;
    SharedCipher& operator=(const SharedCipher&) = delete;

    Cryptography::CryptoObject& operator*() const { return Cryptography::Cipher::StaticContext(); }
    Cryptography::CryptoObject* operator->() const { return &**this; }
};

}  // namespace Corvane::Runtime::Network::testing

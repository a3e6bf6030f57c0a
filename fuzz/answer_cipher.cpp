/*
 * Copies the constants of the app's shared cipher, puts the decryption key in place of the
 * encryption key and creates a second cipher object from them. Each answer is then enciphered by
 * that object and written as the one member of a JSON object.
 */
#include "fuzz/answer_cipher.h"

#include "fuzz/fuzz_check.h"
#include "platform/json/value.h"
#include "platform/json/writer.h"
#include "toolkit/cryptography/cipher.h"
#include "toolkit/cryptography/crypto_object_constants.h"
#include "toolkit/cryptography/crypto_object_factory.h"

namespace fuzz {

namespace Cryptography = Corvane::Runtime::Cryptography;

AnswerCipher::AnswerCipher() {
    const Cryptography::CryptoObject& shared = Cryptography::Cipher::StaticContext();
    check(shared.Constants().Type == Cryptography::CryptoType::AES,
          "the settings asset does not select AES");
    Cryptography::CryptoObjectConstants server = shared.Constants();
    // The shared object stays untouched, since the keys are changed in a copy.
    server.EncKey = server.DecKey;
    server_ = Cryptography::CryptoObjectFactory::create(server);
}

AnswerCipher::~AnswerCipher() = default;

std::string AnswerCipher::body(std::string_view answer) {
    platform::json::Object wrapped;
    wrapped.set("Param", server_->encrypto(answer));
    return platform::json::write(wrapped);
}

}  // namespace fuzz

/*
 * Keeps one process-wide cipher object in a function-local static and lends it to components,
 * which hold their own shared reference. Texts go from encode or decode through context(), which
 * fills an empty context_ from the shared slot, building the object there first if needed, and on
 * to that object's encrypto or decrypto.
 */
#include "toolkit/cryptography/cipher.h"

#include "platform/crypto/digest.h"
#include "toolkit/cryptography/crypto_object_factory.h"

namespace Corvane::Runtime::Cryptography {

std::shared_ptr<CryptoObject>& Cipher::shared() {
    static std::shared_ptr<CryptoObject> context;
    return context;
}

CryptoObject& Cipher::StaticContext() {
    std::shared_ptr<CryptoObject>& context = shared();
    // When create() throws, the assignment never happens, so the slot stays empty for the next
    // call.
    if (!context) context = CryptoObjectFactory::create();
    return *context;
}

void Cipher::setStaticContext(std::shared_ptr<CryptoObject> context) {
    shared() = std::move(context);
}

std::string Cipher::md5(std::string_view value) {
    return platform::crypto::toHexLower(platform::crypto::md5(platform::crypto::bytesOf(value)));
}

void Cipher::initialize() {
    StaticContext();  // a failure here is the engine's to report; context() tries again
    context_ = shared();
}

CryptoObject& Cipher::context() {
    if (!context_) {
        StaticContext();
        context_ = shared();
    }
    return *context_;
}

std::string Cipher::encode(std::string_view data) {
    return context().encrypto(data);
}

std::string Cipher::decode(std::string_view data) {
    return context().decrypto(data);
}

}  // namespace Corvane::Runtime::Cryptography

/*
 * Builds a cipher object in two steps: the create() without arguments loads and parses the
 * settings text, then hands the constants to the overload that picks the concrete class. Errors
 * from parsing or from a variant's constructor pass through to the caller.
 */
#include "toolkit/cryptography/crypto_object_factory.h"

#include <string>

#include "platform/crypto/error.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "toolkit/cryptography/aes_crypto_object.h"
#include "toolkit/cryptography/non_crypto_object.h"
#include "toolkit/cryptography/triple_des_crypto_object.h"

namespace Corvane::Runtime::Cryptography {

std::unique_ptr<CryptoObject> CryptoObjectFactory::create() {
    const std::optional<std::string> text =
        platform::Resources::loadText(CryptoObjectConstants::kAssetPath);
    // An absent asset is an error and does not fall back to the pass-through object, unlike an
    // unknown Type.
    if (!text) {
        throw platform::crypto::CryptoError("[CryptoObjectFactory::create] settings asset \"" +
                                            std::string(CryptoObjectConstants::kAssetPath) +
                                            "\" not found");
    }
    return create(CryptoObjectConstants::fromJson(*text));
}

std::unique_ptr<CryptoObject> CryptoObjectFactory::create(const CryptoObjectConstants& constants) {
    switch (constants.Type) {
        case CryptoType::None:
            return std::make_unique<NonCryptoObject>(constants);
        case CryptoType::AES:
        case CryptoType::Custrom:
            return std::make_unique<AesCryptoObject>(constants);
        case CryptoType::TripleDES:
            return std::make_unique<TripleDesCryptoObject>(constants);
    }
    // fromJson casts Type unchecked, so a number such as 4 matches no case above and arrives here.
    platform::Log::warning("[CryptoObjectFactory::create] unknown Type " +
                           std::to_string(static_cast<int>(constants.Type)) +
                           ": texts go out unenciphered");
    return std::make_unique<NonCryptoObject>(constants);
}

}  // namespace Corvane::Runtime::Cryptography

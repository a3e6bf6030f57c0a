#pragma once
// Picks and builds the cipher object that the settings describe.

#include <memory>

#include "toolkit/cryptography/crypto_object.h"
#include "toolkit/cryptography/crypto_object_constants.h"

namespace Corvane::Runtime::Cryptography {

class CryptoObjectFactory {
  public:
    // From the settings asset "Configurations/CryptoObjectConstants" of the resource store.
    // Throws platform::crypto::CryptoError when the asset is missing or malformed, or when
    // the cipher rejects its settings.
    static std::unique_ptr<CryptoObject> create();

    // None -> NonCryptoObject, AES and Custrom -> AesCryptoObject, TripleDES ->
    // TripleDesCryptoObject; any other type -> NonCryptoObject, with a warning in the log.
    static std::unique_ptr<CryptoObject> create(const CryptoObjectConstants& constants);
};

}  // namespace Corvane::Runtime::Cryptography

#include "toolkit/cryptography/non_crypto_object.h"

namespace Corvane::Runtime::Cryptography {

NonCryptoObject::NonCryptoObject(CryptoObjectConstants constants)
    : CryptoObject(std::move(constants)) {
    createProviders();  // the base's: no algorithm objects
}

}  // namespace Corvane::Runtime::Cryptography

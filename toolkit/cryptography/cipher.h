#pragma once
// The payload cipher's front: the process-wide cipher object, built from the settings asset on
// first use; the MD5 identifiers of the protocol and the bundle names; and a unique component
// for scenes that want the cipher on a scene object.

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/cryptography/crypto_object.h"
#include "toolkit/utils/unique_component.h"

namespace Corvane::Runtime::Cryptography {

class Cipher : public Utils::UniqueComponent<Cipher> {
  public:
    // The shared cipher object. The first use builds it with CryptoObjectFactory::create()
    // and keeps it for the rest of the process; when that fails the error reaches the caller
    // and nothing is kept, so the next use tries again.
    static CryptoObject& StaticContext();
    // Replaces the shared object (tests, tools); null lets the next use load the settings.
    static void setStaticContext(std::shared_ptr<CryptoObject> context);

    // 32 lower-case hexadecimal digits of the MD5 of `value`'s UTF-8 bytes.
    static std::string md5(std::string_view value);

    // This component's cipher object: the shared one, taken at creation; null until then, or
    // when the settings failed to load at that moment.
    CryptoObject* Context() const { return context_.get(); }
    // Context's encrypto and decrypto. Without a Context (the settings failed at creation)
    // they take the shared object now, or throw its error.
    std::string encode(std::string_view data);
    std::string decode(std::string_view data);

  protected:
    void initialize() override;

  private:
    static std::shared_ptr<CryptoObject>& shared();
    CryptoObject& context();

    // Shared, so that replacing the static object never leaves this one dangling.
    std::shared_ptr<CryptoObject> context_;
};

}  // namespace Corvane::Runtime::Cryptography

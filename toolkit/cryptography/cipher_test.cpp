/*
 * Checks the MD5 text form, the life of the shared cipher object and the component that borrows
 * it. Settings are written through a SettingsRoot before the use that should find them, because
 * the asset is read while the shared object is being built. One short JSON text and its AES result
 * in Base64 serve as the known pair, so a result also shows which object did the work.
 */
#include "toolkit/cryptography/cipher.h"

#include <gtest/gtest.h>

#include "platform/crypto/error.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "toolkit/cryptography/non_crypto_object.h"
#include "toolkit/cryptography/test_settings_root.h"

namespace Corvane::Runtime::Cryptography {
namespace {

constexpr std::string_view kAesSettings =
    R"({"Type": 1, "Padding": 2, "Mode": 1, "KeySize": 128, "BlockSize": 128,
        "EncKey": "0123456789abcdef", "DecKey": "0123456789abcdef"})";

TEST(CipherMd5, IsLowerCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(Cipher::md5("Thame_01"), "74c8c73b74005cb2bb1d2f78304f565d");
    EXPECT_EQ(Cipher::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Cipher::md5("\xE7\x8C\xAB"), "b655de688e0a05b8f364a89b4ab0bddc");  // 猫
}

TEST(CipherStaticContext, IsBuiltOnceFromTheSettings) {
    testing::SettingsRoot root;
    root.write(kAesSettings);
    CryptoObject& first = Cipher::StaticContext();
    EXPECT_EQ(first.encrypto(R"({"a":1})"), "4Bu2yOikMUYfFkhodEsv7w==");

    // The rewritten asset asks for another variant, yet the address below stays the same because a
    // filled slot does not call create() again.
    root.write(R"({"Type": 0, "Padding": 2, "Mode": 1, "KeySize": 128, "BlockSize": 128,
                   "EncKey": ""})");
    EXPECT_EQ(&Cipher::StaticContext(), &first);  // the asset is read once
}

TEST(CipherStaticContext, KeepsNothingWhenTheSettingsFailAndTriesAgain) {
    testing::SettingsRoot root;
    EXPECT_THROW(Cipher::StaticContext(), platform::crypto::CryptoError);
    // Gets further than the first attempt: the JSON is read with DecKey left at its default, and
    // building the AES object then fails on the empty key.
    root.write(R"({"Type": 1, "Padding": 2, "Mode": 1, "KeySize": 128, "BlockSize": 128,
                   "EncKey": "0123456789abcdef"})");  // DecKey empty: rejected
    EXPECT_THROW(Cipher::StaticContext(), platform::crypto::CryptoError);
    root.write(kAesSettings);
    EXPECT_EQ(Cipher::StaticContext().decrypto("4Bu2yOikMUYfFkhodEsv7w=="), R"({"a":1})");
}

TEST(CipherStaticContext, CanBeReplaced) {
    testing::SettingsRoot root;
    Cipher::setStaticContext(std::make_shared<NonCryptoObject>(CryptoObjectConstants{}));
    // Plain text instead of Base64 shows that the replacement answered.
    EXPECT_EQ(Cipher::StaticContext().encrypto("plain"), "plain");
}

class CipherComponent : public ::testing::Test {
  protected:
    testing::SettingsRoot root;
    platform::ManualClock clock;
    // Takes clock in its initializer, so clock has to be declared first: members are constructed
    // in declaration order.
    platform::Engine engine{clock};
};

TEST_F(CipherComponent, TakesTheSharedObjectAtCreation) {
    root.write(kAesSettings);
    auto& cipher = engine.createObject("Cipher").addComponent<Cipher>();
    EXPECT_EQ(Cipher::Instance.get(), &cipher);
    EXPECT_EQ(cipher.Context(), &Cipher::StaticContext());
    EXPECT_EQ(cipher.encode(R"({"a":1})"), "4Bu2yOikMUYfFkhodEsv7w==");
    EXPECT_EQ(cipher.decode("4Bu2yOikMUYfFkhodEsv7w=="), R"({"a":1})");

    // Replacing the shared object later leaves the component's own intact.
    Cipher::setStaticContext(std::make_shared<NonCryptoObject>(CryptoObjectConstants{}));
    // The component's own reference keeps the AES object alive after it has left the shared slot.
    EXPECT_EQ(cipher.encode(R"({"a":1})"), "4Bu2yOikMUYfFkhodEsv7w==");
}

TEST_F(CipherComponent, WithoutSettingsAtCreationTriesAgainWhenUsed) {
    platform::LogCapture log;
    auto& cipher = engine.createObject("Cipher").addComponent<Cipher>();
    EXPECT_EQ(cipher.Context(), nullptr);
    // The exception from initialize() ends up in the log instead of leaving addComponent.
    EXPECT_TRUE(log.containsPrefix("[Cipher] exception in awake"));
    // Context() is still null, so encode goes to the shared slot and passes on the load error.
    EXPECT_THROW(cipher.encode("x"), platform::crypto::CryptoError);
    root.write(kAesSettings);
    EXPECT_EQ(cipher.encode(R"({"a":1})"), "4Bu2yOikMUYfFkhodEsv7w==");
    EXPECT_NE(cipher.Context(), nullptr);
}

}  // namespace
}  // namespace Corvane::Runtime::Cryptography

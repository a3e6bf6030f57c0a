/*
 * Checks which class the factory builds for each type number and how it deals with the settings
 * asset. The dynamic_cast checks look at the concrete class behind the CryptoObject pointer;
 * others compare texts. Tests that write or withhold an asset set up a SettingsRoot first, while
 * the last one sets up none and takes the settings that the resource store finds without it.
 */
#include "toolkit/cryptography/crypto_object_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/crypto/error.h"
#include "platform/engine/log.h"
#include "toolkit/cryptography/aes_crypto_object.h"
#include "toolkit/cryptography/non_crypto_object.h"
#include "toolkit/cryptography/test_settings_root.h"
#include "toolkit/cryptography/triple_des_crypto_object.h"

namespace Corvane::Runtime::Cryptography {
namespace {

using ::testing::HasSubstr;

// Settings that both AES and Triple DES accept: the 16-byte key text fits either, and padding,
// mode and sizes keep their defaults. The parameter is an int so that numbers outside the
// enumeration can be tried too.
CryptoObjectConstants ofType(int type) {
    CryptoObjectConstants c;
    c.Type = static_cast<CryptoType>(type);
    c.EncKey = "0123456789abcdef";
    c.DecKey = "0123456789abcdef";
    return c;
}

TEST(CryptoObjectFactory, PicksTheVariantByType) {
    platform::LogCapture log;
    // The temporary unique_ptr lives until the whole comparison is done, so the cast pointer is
    // still valid when it is tested.
    EXPECT_NE(dynamic_cast<NonCryptoObject*>(CryptoObjectFactory::create(ofType(0)).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<AesCryptoObject*>(CryptoObjectFactory::create(ofType(1)).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<TripleDesCryptoObject*>(CryptoObjectFactory::create(ofType(2)).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<AesCryptoObject*>(CryptoObjectFactory::create(ofType(3)).get()),
              nullptr);
    // Has to come before the loop, whose unknown types do write to the log.
    EXPECT_TRUE(log.lines().empty());
    for (int unknown : {-1, 4, 99}) {
        auto made = CryptoObjectFactory::create(ofType(unknown));
        EXPECT_NE(dynamic_cast<NonCryptoObject*>(made.get()), nullptr) << unknown;
    }
    EXPECT_TRUE(log.containsPrefix("[CryptoObjectFactory::create] unknown Type 4"));
}

TEST(CryptoObjectFactory, CustromEnciphersExactlyLikeAes) {
    auto aes = CryptoObjectFactory::create(ofType(1));
    auto custrom = CryptoObjectFactory::create(ofType(3));
    EXPECT_EQ(custrom->encrypto(R"({"a":1})"), aes->encrypto(R"({"a":1})"));
    // Compared with a fixed text as well, because two equal but wrong results would satisfy the
    // line above.
    EXPECT_EQ(custrom->decrypto("4Bu2yOikMUYfFkhodEsv7w=="), R"({"a":1})");
}

TEST(CryptoObjectFactory, LoadsTheSettingsAssetOfTheResourceStore) {
    testing::SettingsRoot root;
    // Mode 2 is ECB, not the default CBC, so the Mode check below shows that the asset's value
    // arrived.
    root.write(R"({"Type": 2, "Padding": 2, "Mode": 2, "KeySize": 128, "BlockSize": 128,
                   "EncKey": "0123456789abcdef", "DecKey": "0123456789abcdef"})");
    auto cipher = CryptoObjectFactory::create();
    EXPECT_NE(dynamic_cast<TripleDesCryptoObject*>(cipher.get()), nullptr);
    EXPECT_EQ(cipher->Constants().Mode, CipherMode::ECB);
    EXPECT_EQ(cipher->decrypto(cipher->encrypto("round trip")), "round trip");
}

TEST(CryptoObjectFactory, FailsClearlyWithoutTheAssetOrWithABadOne) {
    testing::SettingsRoot root;
    try {
        CryptoObjectFactory::create();
        // FAIL() returns from the test instead of throwing a CryptoError, so the catch below does
        // not hide it.
        FAIL() << "created";
    } catch (const platform::crypto::CryptoError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"Configurations/CryptoObjectConstants\" not found"));
    }
    // Valid JSON this time; the error comes from the missing members, "Padding" being the first
    // one looked for.
    root.write(R"({"Type": 1})");
    EXPECT_THROW(CryptoObjectFactory::create(), platform::crypto::CryptoError);
}

TEST(CryptoObjectFactory, TheShippedSettingsMakeACipherTheServerCanRead) {
    auto client = CryptoObjectFactory::create();
    ASSERT_NE(dynamic_cast<AesCryptoObject*>(client.get()), nullptr);
    CryptoObjectConstants peer = client->Constants();
    // With equal keys the swap below would change nothing, and the round trips could not tell the
    // two directions apart.
    EXPECT_NE(peer.EncKey, peer.DecKey);
    std::swap(peer.EncKey, peer.DecKey);
    auto server = CryptoObjectFactory::create(peer);

    const std::string request = R"({"AppVersion":"1.2.4.0","SessionId":"","Data":{}})";
    EXPECT_EQ(server->decrypto(client->encrypto(request)), request);
    EXPECT_EQ(client->decrypto(server->encrypto(R"({"ResultCode":0})")), R"({"ResultCode":0})");
}

}  // namespace
}  // namespace Corvane::Runtime::Cryptography

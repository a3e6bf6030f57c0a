/*
 * Feeds settings texts to fromJson and checks the fields it fills or the message it throws. The
 * faulty texts sit in a table, each beside the part of the message that must appear, so a new case
 * is one more row.
 */
#include "toolkit/cryptography/crypto_object_constants.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/crypto/error.h"

namespace Corvane::Runtime::Cryptography {
namespace {

using ::testing::HasSubstr;

TEST(CryptoObjectConstants, ReadsEveryField) {
    // Each value differs from the default in the struct, so a field that was never read would
    // show.
    const auto c = CryptoObjectConstants::fromJson(R"({
        "Type": 2, "Padding": 4, "Mode": 3, "KeySize": 192, "BlockSize": 64,
        "SendAndReceive": true, "EncKey": "enc", "DecKey": "dec"})");
    EXPECT_EQ(c.Type, CryptoType::TripleDES);
    EXPECT_EQ(c.Padding, PaddingMode::ANSIX923);
    EXPECT_EQ(c.Mode, CipherMode::OFB);
    EXPECT_EQ(c.KeySize, 192);
    EXPECT_EQ(c.BlockSize, 64);
    EXPECT_TRUE(c.SendAndReceive);
    EXPECT_EQ(c.EncKey, "enc");
    EXPECT_EQ(c.DecKey, "dec");
}

TEST(CryptoObjectConstants, DecKeyAndSendAndReceiveMayBeLeftOut) {
    const auto c = CryptoObjectConstants::fromJson(
        R"({"Type": 1, "Padding": 2, "Mode": 1, "KeySize": 128, "BlockSize": 128, "EncKey": "k"})");
    EXPECT_EQ(c.DecKey, "");
    EXPECT_FALSE(c.SendAndReceive);
}

TEST(CryptoObjectConstants, RefusesMalformedSettingsNamingTheMember) {
    // Well-formed members without the braces, so that a case adds only the part it is about.
    const std::string rest = R"("Padding": 2, "Mode": 1, "KeySize": 128, "BlockSize": 128)";
    // The texts fail at successive stages: parsing, the kind of the top-level value, then the
    // presence, kind or range of a member. The last Type is 2^32 + 1, whose low 32 bits alone are
    // 1 and would read as AES.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not JSON"},
        {"{\"Type\": 1,", "not JSON"},
        {"[1]", "must be a JSON object"},
        {"{" + rest + R"(, "EncKey": "k"})", "\"Type\" is missing"},
        {R"({"Type": "AES", )" + rest + R"(, "EncKey": "k"})", "\"Type\" must be integer"},
        {R"({"Type": 1, "Padding": 2, "Mode": 1, "KeySize": 128.0, "BlockSize": 128,
             "EncKey": "k"})",
         "\"KeySize\" must be integer, not double"},
        {R"({"Type": 1, )" + rest + "}", "\"EncKey\" is missing"},
        {R"({"Type": 1, )" + rest + R"(, "EncKey": "k", "DecKey": 5})", "\"DecKey\" must be"},
        {R"({"Type": 1, )" + rest + R"(, "EncKey": "k", "SendAndReceive": 1})",
         "\"SendAndReceive\" must be bool"},
        {R"({"Type": 4294967297, )" + rest + R"(, "EncKey": "k"})", "\"Type\" out of range"},
    };
    for (const auto& [json, message] : cases) {
        SCOPED_TRACE(json);
        try {
            CryptoObjectConstants::fromJson(json);
            // Reached when fromJson accepted the text. ADD_FAILURE records that without leaving
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const platform::crypto::CryptoError& e) {
            EXPECT_THAT(e.what(), HasSubstr(message));
        }
    }
}

}  // namespace
}  // namespace Corvane::Runtime::Cryptography

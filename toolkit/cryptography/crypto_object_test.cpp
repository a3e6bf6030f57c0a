/*
 * Exercises the cipher objects through their text interface: against fixed Base64 results, in
 * round trips over modes and paddings, and with texts and settings that must be refused.
 * settings() builds the constants and make() turns them into an object without the factory. A
 * round trip between different keys needs two objects, since each enciphers with EncKey and
 * deciphers with DecKey; peerOf() supplies the second by swapping the keys.
 */
#include "toolkit/cryptography/crypto_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/crypto/error.h"
#include "toolkit/cryptography/aes_crypto_object.h"
#include "toolkit/cryptography/non_crypto_object.h"
#include "toolkit/cryptography/triple_des_crypto_object.h"

namespace Corvane::Runtime::Cryptography {
namespace {

using platform::crypto::CryptoError;
using ::testing::AllOf;
using ::testing::HasSubstr;

// The defaults describe 128-bit AES settings in CBC mode with PKCS #7, so a case spells out
// arguments only up to the last one it changes. Triple DES cases keep blockSize at 128 too, and
// their construction accepts it.
CryptoObjectConstants settings(CryptoType type, std::string encKey, std::string decKey,
                               int keySize = 128, PaddingMode padding = PaddingMode::PKCS7,
                               CipherMode mode = CipherMode::CBC, int blockSize = 128) {
    CryptoObjectConstants c;
    c.Type = type;
    c.Padding = padding;
    c.Mode = mode;
    c.KeySize = keySize;
    c.BlockSize = blockSize;
    c.EncKey = std::move(encKey);
    c.DecKey = std::move(decKey);
    return c;
}

// Any type but TripleDES gets an AES object, None included, which is why the NonCryptoObject test
// constructs its object directly.
std::unique_ptr<CryptoObject> make(const CryptoObjectConstants& c) {
    if (c.Type == CryptoType::TripleDES) return std::make_unique<TripleDesCryptoObject>(c);
    return std::make_unique<AesCryptoObject>(c);
}

// The other end of the line: it deciphers with our EncKey and enciphers with our DecKey.
std::unique_ptr<CryptoObject> peerOf(CryptoObjectConstants c) {
    // c is a copy, so the swap leaves the caller's constants as they were.
    std::swap(c.EncKey, c.DecKey);
    return make(c);
}

// One fixed vector: enciphering plain must give exactly base64, and deciphering base64 must give
// plain.
struct KnownText {
    const char* name;
    CryptoObjectConstants constants;
    const char* plain;
    const char* base64;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const KnownText& c, std::ostream* os) {
    *os << c.name;
}

class CryptoObjectKnownAnswer : public ::testing::TestWithParam<KnownText> {};

TEST_P(CryptoObjectKnownAnswer, EnciphersToTheSameTextEveryTime) {
    const KnownText& c = GetParam();
    auto cipher = make(c.constants);
    EXPECT_EQ(cipher->encrypto(c.plain), c.base64);
    EXPECT_EQ(cipher->encrypto(c.plain), c.base64);  // no chaining from the first message
    // One object can read its own output here because each vector uses the same text for both
    // keys.
    EXPECT_EQ(cipher->decrypto(c.base64), c.plain);
}

// The result lengths follow from the block size. The 7 bytes of {"a":1} take one byte of PKCS #7
// padding to fill an 8-byte Triple DES block, which is 12 Base64 characters, and nine to fill a
// 16-byte AES block, which is 24.
INSTANTIATE_TEST_SUITE_P(
    Vectors, CryptoObjectKnownAnswer,
    ::testing::Values(
        KnownText{"Aes128Cbc", settings(CryptoType::AES, "0123456789abcdef", "0123456789abcdef"),
                  R"({"a":1})", "4Bu2yOikMUYfFkhodEsv7w=="},
        // The key text decides the key length; the key size only has to be a valid one.
        KnownText{"Aes128KeyUnderKeySize256",
                  settings(CryptoType::AES, "0123456789abcdef", "0123456789abcdef", 256),
                  R"({"a":1})", "4Bu2yOikMUYfFkhodEsv7w=="},
        KnownText{"TripleDesTwoKeys",
                  settings(CryptoType::TripleDES, "0123456789abcdef", "0123456789abcdef"),
                  R"({"a":1})", "V0DQcMUAXY0="},
        KnownText{"TripleDesThreeKeys",
                  settings(CryptoType::TripleDES, "0123456789abcdefghijklmn",
                           "0123456789abcdefghijklmn", 192),
                  R"({"a":1})", "m72tdw7cjo8="}),
    [](const auto& info) { return std::string(info.param.name); });

struct Combination {
    CryptoType type;
    int keySize;
    CipherMode mode;
    PaddingMode padding;
};

// Serves as the test's name, so it has to be unique and made of letters and digits: AES, 128, CBC
// and PKCS7 give Aes128CbcPkcs7.
std::string nameOf(const Combination& c) {
    // Both enumerations count from 1, hence the blank entry at index 0. The modes end at index 4,
    // CFB, so a Combination with CTS must not come here.
    static const char* modes[] = {"", "Cbc", "Ecb", "Ofb", "Cfb"};
    static const char* paddings[] = {"", "None", "Pkcs7", "Zeros", "AnsiX923", "Iso10126"};
    return std::string(c.type == CryptoType::AES ? "Aes" : "TripleDes") +
           std::to_string(c.keySize) + modes[static_cast<int>(c.mode)] +
           paddings[static_cast<int>(c.padding)];
}

void PrintTo(const Combination& c, std::ostream* os) {
    *os << nameOf(c);
}

// Four pairs of cipher and key size, times four modes, times five paddings, make 80 combinations.
// Mode 5, CTS, stays out because both ciphers refuse it, as the cases at the end check.
std::vector<Combination> allCombinations() {
    std::vector<Combination> all;
    for (auto [type, keySize] :
         {std::pair{CryptoType::AES, 128}, std::pair{CryptoType::AES, 256},
          std::pair{CryptoType::TripleDES, 128}, std::pair{CryptoType::TripleDES, 192}}) {
        for (int mode = 1; mode <= 4; ++mode) {
            for (int padding = 1; padding <= 5; ++padding) {
                all.push_back({type, keySize, static_cast<CipherMode>(mode),
                               static_cast<PaddingMode>(padding)});
            }
        }
    }
    return all;
}

// Makes bits / 8 characters that run through 26 letters from seed and then start over: 256 bits
// from 'a' give 32 characters, a to z followed by a to f. The seed has to be 'a' or 'A' for the
// run to stay within the letters.
std::string keyOf(int bits, char seed) {
    std::string key(static_cast<std::size_t>(bits / 8), seed);
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<char>(seed + i % 26);
    return key;
}

class CryptoObjectRoundTrip : public ::testing::TestWithParam<Combination> {};

TEST_P(CryptoObjectRoundTrip, ThePeerReadsWhatWeSendAndWeReadWhatItAnswers) {
    const Combination& c = GetParam();
    // The two seeds give different keys, so an object that used the wrong key for a direction
    // would not get the text back.
    const auto constants = settings(c.type, keyOf(c.keySize, 'a'), keyOf(c.keySize, 'A'), c.keySize,
                                    c.padding, c.mode);
    auto client = make(constants);
    auto server = peerOf(constants);

    // Without padding, CBC and ECB take only whole blocks, and 48 bytes are three AES blocks or
    // six Triple DES blocks. OFB and CFB get the uneven text even without padding.
    const bool wholeBlocksOnly =
        c.padding == PaddingMode::None && (c.mode == CipherMode::CBC || c.mode == CipherMode::ECB);
    // 48 bytes: whole blocks for both ciphers; the other text is UTF-8 of odd length.
    const std::string request =
        wholeBlocksOnly ? std::string(48, 'r') : R"({"名前":"猫","コイン":10})";
    // None of these texts ends in a zero byte, which zero padding could not tell from its own
    // filling.
    const std::string answer = wholeBlocksOnly ? std::string(48, 'a') : R"({"ResultCode":0})";

    const std::string sent = client->encrypto(request);
    EXPECT_EQ(server->decrypto(sent), request);
    EXPECT_EQ(client->decrypto(server->encrypto(answer)), answer);
    // ISO 10126 fills its padding with random bytes, so the same text may encipher differently
    // each time. The other paddings are fixed, which makes an equal second result a check that
    // nothing carries over between messages.
    if (c.padding != PaddingMode::ISO10126) {
        EXPECT_EQ(client->encrypto(request), sent);
    }
}

INSTANTIATE_TEST_SUITE_P(AllModesAndPaddings, CryptoObjectRoundTrip,
                         ::testing::ValuesIn(allCombinations()),
                         [](const auto& info) { return nameOf(info.param); });

TEST(CryptoObjectDecrypto, GivesTextThatIsNoBase64BackUnchanged) {
    auto cipher = make(settings(CryptoType::AES, "0123456789abcdef", "fedcba9876543210"));
    // Each text breaks Base64 in its own way: characters outside the alphabet, a space, a line
    // feed at the end, and a missing last '='.
    for (const char* text : {R"({"a":1})", "plain text", "Zm9v\n", "4Bu2yOikMUYfFkhodEsv7w="}) {
        EXPECT_EQ(cipher->decrypto(text), text);
    }
}

// A wrong key can by chance leave bytes that look like valid padding, so the keys and the text are
// fixed to give the same outcome on each run. The second text decodes to the 6 bytes of "foobar",
// short of one 16-byte AES block.
TEST(CryptoObjectDecrypto, FailsForBase64NotMadeWithDecKey) {
    const auto constants = settings(CryptoType::AES, "0123456789abcdef", "fedcba9876543210");
    auto cipher = make(constants);
    // Enciphered with EncKey, not with DecKey: the padding check catches it.
    EXPECT_THROW(cipher->decrypto(cipher->encrypto(R"({"a":1})")), CryptoError);
    // Valid Base64 that is no whole number of blocks.
    EXPECT_THROW(cipher->decrypto("Zm9vYmFy"), CryptoError);
}

TEST(NonCryptoObject, PassesTextsThroughWithoutBase64) {
    // Empty keys, which AES refuses, are accepted here because no algorithm object is made from
    // them.
    NonCryptoObject none(settings(CryptoType::None, "", ""));
    EXPECT_EQ(none.encrypto(R"({"a":1})"), R"({"a":1})");
    // This is valid Base64 for "foo", so a decoding step would have changed it.
    EXPECT_EQ(none.decrypto("Zm9v"), "Zm9v");
    EXPECT_EQ(none.Encrypto(), nullptr);
    EXPECT_EQ(none.Decrypto(), nullptr);
}

struct BadSettings {
    const char* name;
    CryptoObjectConstants constants;
    const char* key;  // which key the error names
    // Matched as a part of the error text, so a case may hold just the telling words, such as "not
    // 0".
    const char* message;
};

void PrintTo(const BadSettings& c, std::ostream* os) {
    *os << c.name;
}

class CryptoObjectRefuses : public ::testing::TestWithParam<BadSettings> {};

TEST_P(CryptoObjectRefuses, AtConstructionNamingTheProblem) {
    const BadSettings& c = GetParam();
    try {
        // The result is dropped at once: the constructor itself must throw, before any text is
        // enciphered.
        make(c.constants);
        FAIL() << "constructed";
    } catch (const CryptoError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr(c.key), HasSubstr(c.message)));
    }
}

// Sixteen bytes suit AES and Triple DES alike, so a case that uses this key is refused for the
// setting it changes. Doubled to 32 bytes, it would still suit AES but is too long for Triple DES.
const std::string k16 = "0123456789abcdef";

// A bad size, mode or padding would fail for either key; the error names EncKey because
// createProviders() tries that one first. Only the case with the empty DecKey gets as far as the
// second key.
INSTANTIATE_TEST_SUITE_P(
    Cases, CryptoObjectRefuses,
    ::testing::Values(
        BadSettings{"AesShortKey", settings(CryptoType::AES, "short", k16), "EncKey",
                    "AES key must be 16, 24 or 32 bytes long, not 5"},
        BadSettings{"AesEmptyDecKey", settings(CryptoType::AES, k16, ""), "DecKey", "not 0"},
        BadSettings{"AesMultiByteKey", settings(CryptoType::AES, "鍵鍵鍵鍵鍵鍵", k16), "EncKey",
                    "not 18"},  // six characters, 18 UTF-8 bytes
        BadSettings{"AesKeySize", settings(CryptoType::AES, k16, k16, 100), "EncKey",
                    "AES key size must be 128, 192 or 256 bits, not 100"},
        BadSettings{
            "AesBlockSize",
            settings(CryptoType::AES, k16, k16, 128, PaddingMode::PKCS7, CipherMode::CBC, 256),
            "EncKey", "AES block size must be 128 bits, not 256"},
        BadSettings{"AesCts",
                    settings(CryptoType::AES, k16, k16, 128, PaddingMode::PKCS7, CipherMode::CTS),
                    "EncKey", "CTS mode is not supported"},
        BadSettings{
            "TripleDesCts",
            settings(CryptoType::TripleDES, k16, k16, 128, PaddingMode::PKCS7, CipherMode::CTS),
            "EncKey", "CTS mode is not supported"},
        BadSettings{"TripleDesLongKey", settings(CryptoType::TripleDES, k16 + k16, k16, 128),
                    "EncKey", "Triple DES key must be 16 or 24 bytes long, not 32"},
        BadSettings{"TripleDesKeySize", settings(CryptoType::TripleDES, k16, k16, 256), "EncKey",
                    "Triple DES key size must be 128 or 192 bits, not 256"},
        BadSettings{"UnknownPadding",
                    settings(CryptoType::AES, k16, k16, 128, static_cast<PaddingMode>(9)), "EncKey",
                    "unknown padding 9"},
        BadSettings{"UnknownMode",
                    settings(CryptoType::AES, k16, k16, 128, PaddingMode::PKCS7,
                             static_cast<CipherMode>(0)),
                    "EncKey", "unknown cipher mode 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Corvane::Runtime::Cryptography

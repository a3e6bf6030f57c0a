/*
 * Tests BlockCipher against published vectors, against itself and against malformed input. Known
 * answers fix the exact cipher text, round trips cover the combinations of key, mode and padding
 * around the block edges, and a second cipher without padding makes the padding bytes visible. The
 * remaining tests cover refused constructions, corrupt cipher text, reuse of one object, moving
 * and short buffers. The parameterised suites take a struct per case and use its name as the
 * test's suffix.
 */
#include "platform/crypto/block_cipher.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/crypto/base64.h"
#include "platform/crypto/error.h"
#include "platform/crypto/test_hex.h"

namespace platform::crypto {
namespace {

using testing::fromHex;
using ::testing::HasSubstr;

const Bytes kNistAesKey = fromHex("2b3f4c92420bce57e3989dce43c2c7c5");
const Bytes kNistIv = fromHex("000102030405060708090a0b0c0d0e0f");
// Two AES blocks, so the second one shows whether the mode chains correctly; a single block could
// not tell OFB from CFB.
const Bytes kNistPlain =
    fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
const Bytes kTdesKey3 = fromHex("0123456789abcdef23456789abcdef01456789abcdef0123");
// The first 16 bytes of kTdesKey3. Used as a two-key key its third part is K1 again, not the third
// part of kTdesKey3, so the two constants give different ciphers.
const Bytes kTdesKey2 = fromHex("0123456789abcdef23456789abcdef01");
// Twenty-four bytes, three Triple DES blocks. The odd spelling belongs to the vector: correcting
// it would change the expected cipher text.
const std::string kTdesPlain = "The qufck brown fox jump";

// One vector: cipher is the exact expected output for plain, including any padding block.
struct KnownAnswer {
    const char* name;
    Algorithm algorithm;
    Mode mode;
    Padding padding;
    Bytes key;
    Bytes iv;
    Bytes plain;
    Bytes cipher;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the raw bytes of the parameter.
void PrintTo(const KnownAnswer& c, std::ostream* os) {
    *os << c.name;
}

class BlockCipherKnownAnswer : public ::testing::TestWithParam<KnownAnswer> {};

// Deciphering starts from the vector and not from the output of encrypt, so errors in the two
// directions cannot cancel out. The hexadecimal form is there to make a mismatch readable.
TEST_P(BlockCipherKnownAnswer, EnciphersToTheVectorAndBack) {
    const KnownAnswer& c = GetParam();
    BlockCipher cipher(c.algorithm, c.mode, c.padding, c.key, c.iv);
    EXPECT_EQ(toHexLower(cipher.encrypt(c.plain)), toHexLower(c.cipher));
    EXPECT_EQ(cipher.decrypt(c.cipher), c.plain);
}

// OFB and CFB share the first 16 bytes of cipher text, because both encipher the vector first, and
// part ways in the second block. The two-key Triple DES case turns 24 bytes into 32: the text is
// already whole blocks, so PKCS #7 adds a full block of 8.
INSTANTIATE_TEST_SUITE_P(
    Vectors, BlockCipherKnownAnswer,
    ::testing::Values(
        // NIST SP 800-38A, two blocks each
        KnownAnswer{"Aes128Ecb",
                    Algorithm::Aes,
                    Mode::Ecb,
                    Padding::None,
                    kNistAesKey,
                    {},
                    kNistPlain,
                    fromHex("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf")},
        KnownAnswer{"Aes128Cbc", Algorithm::Aes, Mode::Cbc, Padding::None, kNistAesKey, kNistIv,
                    kNistPlain,
                    fromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2")},
        KnownAnswer{"Aes128Ofb", Algorithm::Aes, Mode::Ofb, Padding::None, kNistAesKey, kNistIv,
                    kNistPlain,
                    fromHex("3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825")},
        KnownAnswer{"Aes128Cfb", Algorithm::Aes, Mode::Cfb, Padding::None, kNistAesKey, kNistIv,
                    kNistPlain,
                    fromHex("3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b")},
        KnownAnswer{"Aes192Ecb",
                    Algorithm::Aes,
                    Mode::Ecb,
                    Padding::None,
                    fromHex("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b"),
                    {},
                    fromHex("6bc1bee22e409f96e93d7e117393172a"),
                    fromHex("bd334f1d6e45f25ff712a214571fa5cc")},
        KnownAnswer{"Aes256Cbc", Algorithm::Aes, Mode::Cbc, Padding::None,
                    fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
                    kNistIv, fromHex("6bc1bee22e409f96e93d7e117393172a"),
                    fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6")},
        // The payload cipher's own case: text key, zero vector, PKCS #7
        KnownAnswer{"Aes128CbcPkcs7TextKey", Algorithm::Aes, Mode::Cbc, Padding::Pkcs7,
                    Bytes(bytesOf("0123456789abcdef").begin(), bytesOf("0123456789abcdef").end()),
                    Bytes(16, 0), Bytes{'{', '"', 'a', '"', ':', '1', '}'},
                    base64Decode("4Bu2yOikMUYfFkhodEsv7w==")},
        // NIST SP 800-67 three-key example
        KnownAnswer{"TripleDes3KeyEcb",
                    Algorithm::TripleDes,
                    Mode::Ecb,
                    Padding::None,
                    kTdesKey3,
                    {},
                    Bytes(kTdesPlain.begin(), kTdesPlain.end()),
                    fromHex("a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900")},
        KnownAnswer{"TripleDes3KeyCfb", Algorithm::TripleDes, Mode::Cfb, Padding::None, kTdesKey3,
                    Bytes(8, 0), Bytes(kTdesPlain.begin(), kTdesPlain.end()),
                    fromHex("1ad216bce8fead03e7d1623e8a841fd94499c13537caca61")},
        // Two-key Triple DES against OpenSSL's own two-key cipher (des-ede-cbc)
        KnownAnswer{"TripleDes2KeyCbcPkcs7", Algorithm::TripleDes, Mode::Cbc, Padding::Pkcs7,
                    kTdesKey2, Bytes(8, 0), Bytes(kTdesPlain.begin(), kTdesPlain.end()),
                    fromHex("c44862f70cf2fbdc3c73e663f3d23cf4ff7318fd670f51d95e2ca2bb1597098b")}),
    [](const auto& info) { return std::string(info.param.name); });

// Every algorithm, mode and padding, across lengths around the block edges.
struct Combination {
    Algorithm algorithm;
    // In bytes; nameOf multiplies by 8 to show bits.
    std::size_t keyLength;
    Mode mode;
    Padding padding;
};

// Indexes the tables by the numeric value of the enumerators, so their order must follow the
// declarations of Mode and Padding. AES with a 16-byte key, CBC and PKCS #7 gives
// "Aes128CbcPkcs7". GoogleTest needs these names to be unique within the suite and free of
// punctuation.
std::string nameOf(const Combination& c) {
    static const char* modes[] = {"Cbc", "Ecb", "Ofb", "Cfb", "Cts"};
    static const char* paddings[] = {"None", "Pkcs7", "Zeros", "AnsiX923", "Iso10126"};
    return std::string(c.algorithm == Algorithm::Aes ? "Aes" : "TripleDes") +
           std::to_string(c.keyLength * 8) + modes[static_cast<int>(c.mode)] +
           paddings[static_cast<int>(c.padding)];
}

// Four keys, four modes and five paddings make 80 combinations. CTS is left out because the
// constructor refuses it.
std::vector<Combination> allCombinations() {
    std::vector<Combination> all;
    const std::pair<Algorithm, std::size_t> keys[] = {{Algorithm::Aes, 16},
                                                      {Algorithm::Aes, 32},
                                                      {Algorithm::TripleDes, 16},
                                                      {Algorithm::TripleDes, 24}};
    for (auto [algorithm, keyLength] : keys) {
        for (Mode mode : {Mode::Cbc, Mode::Ecb, Mode::Ofb, Mode::Cfb}) {
            for (Padding padding : {Padding::None, Padding::Pkcs7, Padding::Zeros,
                                    Padding::AnsiX923, Padding::Iso10126}) {
                all.push_back({algorithm, keyLength, mode, padding});
            }
        }
    }
    return all;
}

void PrintTo(const Combination& c, std::ostream* os) {
    *os << nameOf(c);
}

class BlockCipherRoundTrip : public ::testing::TestWithParam<Combination> {
  protected:
    // Key bytes run 1, 8, 15 and so on up to 218 for 32 bytes, with no repeats, so the parts of a
    // Triple DES key differ and a mix-up between them would matter. The vector is one block long
    // in ECB too, which the constructor accepts and ignores.
    BlockCipher make() const {
        const Combination& c = GetParam();
        const std::size_t block = c.algorithm == Algorithm::Aes ? 16 : 8;
        Bytes key(c.keyLength);
        for (std::size_t i = 0; i < key.size(); ++i)
            key[i] = static_cast<std::uint8_t>(7 * i + 1);
        return BlockCipher(c.algorithm, c.mode, c.padding, key, Bytes(block, 0x5a));
    }
};

TEST_P(BlockCipherRoundTrip, DeciphersWhatItEnciphered) {
    const Combination& c = GetParam();
    BlockCipher cipher = make();
    const std::size_t block = cipher.blockSize();
    const bool blockMode = c.mode == Mode::Cbc || c.mode == Mode::Ecb;
    // For AES these are 0, 1, 15, 16, 17, 53 and 2048 bytes; for Triple DES 0, 1, 7, 8, 9, 29 and
    // 2048. One cipher object serves them all, so a refused length must not disturb the next one.
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, block - 1, block, block + 1,
                               3 * block + 5, std::size_t{2048}}) {
        SCOPED_TRACE("length " + std::to_string(length));
        Bytes plain(length);
        // Values run from 1 to 251 and are never zero: zero padding could not be told from a text
        // that ends in zeros, and the round trip would come back short.
        for (std::size_t i = 0; i < length; ++i)
            plain[i] = static_cast<std::uint8_t>(i % 251 + 1);

        if (c.padding == Padding::None && blockMode && length % block != 0) {
            EXPECT_THROW(cipher.encrypt(plain), CryptoError);
            continue;
        }
        const Bytes encrypted = cipher.encrypt(plain);
        std::size_t expected = length;
        // Rounds up to whole blocks and adds nothing to a text that already fits: with AES, 17
        // becomes 32, 16 stays 16 and 0 stays 0.
        if (c.padding == Padding::Zeros) expected = (length + block - 1) / block * block;
        if (c.padding == Padding::Pkcs7 || c.padding == Padding::AnsiX923 ||
            c.padding == Padding::Iso10126) {
            // These paddings always add at least one byte, so that there is a count to read back:
            // with AES, 16 becomes 32 and 0 becomes 16.
            expected = (length / block + 1) * block;
        }
        EXPECT_EQ(encrypted.size(), expected);
        EXPECT_EQ(cipher.decrypt(encrypted), plain);
    }
}

INSTANTIATE_TEST_SUITE_P(AllModesAndPaddings, BlockCipherRoundTrip,
                         ::testing::ValuesIn(allCombinations()),
                         [](const auto& info) { return nameOf(info.param); });

// The padding as it lands in the last block, seen through a cipher that removes none.
struct PaddingBytes {
    const char* name;
    Mode mode;
    Padding padding;
    const char* tailHex;  // the last 5 bytes after an 11-byte text; "" for no padding
};

void PrintTo(const PaddingBytes& c, std::ostream* os) {
    *os << c.name;
}

class PaddingOnTheWire : public ::testing::TestWithParam<PaddingBytes> {};

// Both ciphers share key, vector and mode, so raw recovers exactly what padded enciphered, padding
// included: 11 bytes of text and 5 of padding.
TEST_P(PaddingOnTheWire, AppendsTheDocumentedBytes) {
    const PaddingBytes& c = GetParam();
    const Bytes key(16, 0x11);
    const Bytes iv(16, 0);
    BlockCipher padded(Algorithm::Aes, c.mode, c.padding, key, iv);
    BlockCipher raw(Algorithm::Aes, c.mode, Padding::None, key, iv);
    const Bytes text(11, 'x');

    const Bytes seen = raw.decrypt(padded.encrypt(text));
    ASSERT_EQ(seen.size(), 16u);
    EXPECT_EQ(Bytes(seen.begin(), seen.begin() + 11), text);
    const std::string tail = toHexLower(ByteView(seen).last(5));
    // The tail is ten hexadecimal digits. The fill bytes are random, so only the last two digits,
    // the count, can be compared.
    if (c.padding == Padding::Iso10126) {
        EXPECT_EQ(tail.substr(8), "05");
    } else {
        EXPECT_EQ(tail, c.tailHex);
    }
}

// PKCS #7 appears in CBC, where OpenSSL writes it, and in OFB, where writePadding does; both must
// produce the same bytes.
INSTANTIATE_TEST_SUITE_P(
    Paddings, PaddingOnTheWire,
    ::testing::Values(PaddingBytes{"Pkcs7Cbc", Mode::Cbc, Padding::Pkcs7, "0505050505"},
                      PaddingBytes{"Pkcs7Ofb", Mode::Ofb, Padding::Pkcs7, "0505050505"},
                      PaddingBytes{"ZerosCbc", Mode::Cbc, Padding::Zeros, "0000000000"},
                      PaddingBytes{"AnsiX923Ecb", Mode::Ecb, Padding::AnsiX923, "0000000005"},
                      PaddingBytes{"AnsiX923Cfb", Mode::Cfb, Padding::AnsiX923, "0000000005"},
                      PaddingBytes{"Iso10126Cbc", Mode::Cbc, Padding::Iso10126, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockCipherPadding, Iso10126FillsWithFreshRandomBytes) {
    BlockCipher cipher(Algorithm::Aes, Mode::Cbc, Padding::Iso10126, Bytes(16, 1), Bytes(16, 0));
    const Bytes text(1, 'x');
    // Key, vector and text are the same in both calls, so nothing but the fill bytes can make the
    // results differ.
    EXPECT_NE(cipher.encrypt(text), cipher.encrypt(text));  // 15 random bytes differ
}

TEST(BlockCipherPadding, ZerosStripsNoMoreThanItCouldHaveAdded) {
    BlockCipher cipher(Algorithm::Aes, Mode::Cbc, Padding::Zeros, Bytes(16, 1), Bytes(16, 0));
    // Zeros of the text inside the padded block are indistinguishable from padding...
    EXPECT_EQ(cipher.decrypt(cipher.encrypt(Bytes{'a', 0, 0})), (Bytes{'a'}));
    // ...but a block the padding cannot have made is kept.
    Bytes text(17, 0);
    // An 'a' and 16 zeros are padded with 15 more to 32 bytes. Removing at most 15 leaves the
    // original 17, although the whole second block is zero.
    text[0] = 'a';
    EXPECT_EQ(cipher.decrypt(cipher.encrypt(text)), text);
}

// Lengths are in bytes, and message is a part of the expected error text.
struct BadConstruction {
    const char* name;
    Algorithm algorithm;
    Mode mode;
    std::size_t keyLength;
    std::size_t ivLength;
    const char* message;
};

void PrintTo(const BadConstruction& c, std::ostream* os) {
    *os << c.name;
}

class BlockCipherRefuses : public ::testing::TestWithParam<BadConstruction> {};

TEST_P(BlockCipherRefuses, WithAClearError) {
    const BadConstruction& c = GetParam();
    try {
        // Builds a temporary that is destroyed at once; only the exception matters. FAIL then
        // leaves the test if none was thrown.
        BlockCipher(c.algorithm, c.mode, Padding::Pkcs7, Bytes(c.keyLength, 1),
                    Bytes(c.ivLength, 0));
        FAIL() << "constructed";
    } catch (const CryptoError& e) {
        EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
}

// Each case breaks a single rule, so the message can only come from the check meant. The CTS
// cases, for instance, have a valid key and a vector of one block.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockCipherRefuses,
    ::testing::Values(
        BadConstruction{"AesKey15", Algorithm::Aes, Mode::Cbc, 15, 16,
                        "AES key must be 16, 24 or 32 bytes long, not 15"},
        BadConstruction{"AesKeyEmpty", Algorithm::Aes, Mode::Cbc, 0, 16, "not 0"},
        BadConstruction{"TripleDesKey32", Algorithm::TripleDes, Mode::Cbc, 32, 8,
                        "Triple DES key must be 16 or 24 bytes long, not 32"},
        BadConstruction{"AesIvShort", Algorithm::Aes, Mode::Cbc, 16, 8, "must be 16 bytes long"},
        BadConstruction{"TripleDesIvLong", Algorithm::TripleDes, Mode::Ofb, 24, 16,
                        "must be 8 bytes long"},
        BadConstruction{"EcbOddIv", Algorithm::Aes, Mode::Ecb, 16, 3, "ECB"},
        BadConstruction{"AesCts", Algorithm::Aes, Mode::Cts, 16, 16, "CTS mode is not supported"},
        BadConstruction{"TripleDesCts", Algorithm::TripleDes, Mode::Cts, 24, 8,
                        "CTS mode is not supported"}),
    [](const auto& info) { return std::string(info.param.name); });

// A wrong key can by chance yield a last block that ends in valid padding. Keys, vector and text
// are fixed here, so the outcome is the same on every run; a change to any of them could meet such
// a case.
TEST(BlockCipherDecrypt, FailsWithTheWrongKey) {
    BlockCipher right(Algorithm::Aes, Mode::Cbc, Padding::Pkcs7, bytesOf("0123456789abcdef"),
                      Bytes(16, 0));
    BlockCipher wrong(Algorithm::Aes, Mode::Cbc, Padding::Pkcs7, bytesOf("fedcba9876543210"),
                      Bytes(16, 0));
    const Bytes encrypted = right.encrypt(bytesOf(R"({"a":1})"));
    EXPECT_THROW(wrong.decrypt(encrypted), CryptoError);
}

TEST(BlockCipherDecrypt, RefusesMalformedCipherText) {
    BlockCipher cbc(Algorithm::Aes, Mode::Cbc, Padding::Pkcs7, Bytes(16, 1), Bytes(16, 0));
    BlockCipher ofb(Algorithm::Aes, Mode::Ofb, Padding::AnsiX923, Bytes(16, 1), Bytes(16, 0));
    BlockCipher ofbRaw(Algorithm::Aes, Mode::Ofb, Padding::None, Bytes(16, 1), Bytes(16, 0));

    EXPECT_THROW(cbc.decrypt(Bytes(17, 0)), CryptoError);  // not whole blocks
    // Zero bytes count as whole blocks, so the length check lets them pass and OpenSSL's final
    // call has to refuse them.
    EXPECT_THROW(cbc.decrypt(Bytes{}), CryptoError);       // no padding block at all
    EXPECT_THROW(ofb.decrypt(Bytes(15, 0)), CryptoError);  // padded text is whole blocks
    // ANSI X9.23 fill bytes must be zero: 0x05 at the end preceded by non-zero bytes
    Bytes forged(16, 'x');
    // ofbRaw has the key, vector and mode of ofb but adds no padding, so ofb gets back exactly
    // these 16 bytes: a count of 5 with 'x' where four zeros belong.
    forged.back() = 5;
    EXPECT_THROW(ofb.decrypt(ofbRaw.encrypt(forged)), CryptoError);
}

TEST(BlockCipherReuse, EveryMessageStartsFromTheSameKeyAndVector) {
    BlockCipher cipher(Algorithm::Aes, Mode::Cbc, Padding::Pkcs7, Bytes(16, 3), Bytes(16, 0));
    // Two and a half blocks, so chaining and padding both have a part in the result.
    const Bytes text = Bytes(40, 'q');
    const Bytes first = cipher.encrypt(text);
    EXPECT_EQ(cipher.encrypt(text), first);
    // The exception comes from the final call, when the decryptor has already taken in a block.
    // The next decrypt succeeds only because it re-arms the context first.
    EXPECT_THROW(cipher.decrypt(Bytes(16, 0)), CryptoError);  // a failure in between
    EXPECT_EQ(cipher.decrypt(first), text);
    EXPECT_EQ(cipher.encrypt(text), first);
}

TEST(BlockCipherReuse, SurvivesAMove) {
    BlockCipher cipher(Algorithm::TripleDes, Mode::Ofb, Padding::Pkcs7, kTdesKey3, Bytes(8, 0));
    const Bytes encrypted = cipher.encrypt(bytesOf("payload"));
    // Moves the pointer to the state, so the keyed contexts pass to moved without being set up
    // again. cipher must not be used after this.
    BlockCipher moved = std::move(cipher);
    EXPECT_EQ(moved.decrypt(encrypted),
              Bytes(bytesOf("payload").begin(), bytesOf("payload").end()));
}

TEST(BlockCipherOutput, RefusesABufferThatIsTooSmall) {
    BlockCipher cipher(Algorithm::Aes, Mode::Ecb, Padding::Pkcs7, Bytes(16, 3), {});
    // Long enough for the text but not for the block of padding: outputBound(16) is 32. The
    // refusal comes before anything is written.
    Bytes out(16);
    EXPECT_THROW(cipher.encrypt(Bytes(16, 1), out), CryptoError);
}

}  // namespace
}  // namespace platform::crypto

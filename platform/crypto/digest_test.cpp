/*
 * Checks md5, sha256 and hmacSha256 against published test vectors by comparing lower-case hex
 * text. The table tests hash one row at a time and attach the input or case name to a failure.
 * They use EXPECT_EQ rather than ASSERT_EQ, so one bad row does not hide the results of the rows
 * after it.
 */
#include "platform/crypto/digest.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/crypto/test_hex.h"

namespace platform::crypto {
namespace {

using testing::fromHex;

// The hex must be lower case, since it is compared as text with the result of toHexLower.
struct DigestCase {
    std::string input;
    const char* hex;
};

TEST(Md5, MatchesTheRfc1321TestSuite) {
    // The lengths straddle MD5's 64-byte block. The 62-character row has no room left for the 0x80
    // byte and the 8-byte length, so its padding spills into a second block; the 80-digit row is
    // longer than a block by itself.
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const DigestCase& c : cases) {
        EXPECT_EQ(toHexLower(md5(bytesOf(c.input))), c.hex) << '"' << c.input << '"';
    }
}

TEST(Sha256, MatchesTheFips180Examples) {
    // The last input is 56 characters: with the 0x80 byte and the 8-byte length it needs 65 bytes,
    // one more than a block, so it exercises the two-block path.
    const DigestCase cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const DigestCase& c : cases) {
        EXPECT_EQ(toHexLower(sha256(bytesOf(c.input))), c.hex) << '"' << c.input << '"';
    }
}

struct HmacCase {
    const char* name;
    Bytes key;
    Bytes data;
    const char* hex;  // a prefix of the MAC where the RFC truncates it
};

// Copies the characters only; the terminating null of a literal is not part of the view and so not
// of the message.
Bytes textBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(HmacSha256, MatchesRfc4231) {
    // The 131-byte keys exceed SHA-256's 64-byte block, so HMAC must hash them first; the shorter
    // keys are padded to the block instead.
    const HmacCase cases[] = {
        {"1", Bytes(20, 0x0b), textBytes("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"2", textBytes("Jefe"), textBytes("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"3", Bytes(20, 0xaa), Bytes(50, 0xdd),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"4", fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), Bytes(50, 0xcd),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"5", Bytes(20, 0x0c), textBytes("Test With Truncation"),
         "a3b6167473100ee06e0c796c2955552b"},
        {"6", Bytes(131, 0xaa), textBytes("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"7", Bytes(131, 0xaa),
         textBytes("This is a test using a larger than block-size key and a larger than "
                   "block-size data. The key needs to be hashed before being used by the HMAC "
                   "algorithm."),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const HmacCase& c : cases) {
        const std::string mac = toHexLower(hmacSha256(c.key, c.data));
        // Compares as many digits as the row gives: 32 for case 5, all 64 for the others.
        EXPECT_EQ(mac.substr(0, std::string_view(c.hex).size()), c.hex) << "test case " << c.name;
    }
}

TEST(HmacSha256, TakesAnEmptyKeyAndMessage) {
    EXPECT_EQ(toHexLower(hmacSha256({}, {})),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

}  // namespace
}  // namespace platform::crypto

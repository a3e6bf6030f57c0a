#pragma once
// The cipher settings asset "Configurations/CryptoObjectConstants": which cipher, its padding,
// mode and sizes, and the two key texts. The keys live only here, never in code.

#include <string>
#include <string_view>

#include "platform/crypto/block_cipher.h"

namespace Corvane::Runtime::Cryptography {

enum class CryptoType : int { None = 0, AES = 1, TripleDES = 2, Custrom = 3 };
enum class PaddingMode : int { None = 1, PKCS7 = 2, Zeros = 3, ANSIX923 = 4, ISO10126 = 5 };
enum class CipherMode : int { CBC = 1, ECB = 2, OFB = 3, CFB = 4, CTS = 5 };

struct CryptoObjectConstants {
    static constexpr std::string_view kAssetPath = "Configurations/CryptoObjectConstants";

    CryptoType Type = CryptoType::None;
    PaddingMode Padding = PaddingMode::PKCS7;
    CipherMode Mode = CipherMode::CBC;
    int KeySize = 128;    // bits
    int BlockSize = 128;  // bits, AES only
    bool SendAndReceive = false;
    std::string EncKey;  // enciphers requests
    std::string DecKey;  // deciphers answers

    // Reads the asset's JSON text. "Type", "Padding", "Mode", "KeySize", "BlockSize" and
    // "EncKey" are required; "DecKey" (default "") and "SendAndReceive" (default false) are
    // not. A missing member, a member of the wrong type or text that is no JSON object throws
    // platform::crypto::CryptoError naming it.
    static CryptoObjectConstants fromJson(std::string_view text);
};

// The settings' enumerations as the block cipher knows them; CryptoError for a number that is
// none of them.
platform::crypto::Padding toCipherPadding(PaddingMode padding);
platform::crypto::Mode toCipherMode(CipherMode mode);

}  // namespace Corvane::Runtime::Cryptography

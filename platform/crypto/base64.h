#pragma once
// Standard Base64 (RFC 4648 alphabet, with pad characters, no line breaks).
//
// Decoding is strict: only the 64 alphabet characters, a length that is a multiple of 4, at
// most two '=' and only at the end, and zero bits after the last data bit (so that every byte
// sequence has exactly one accepted text). Blanks and line breaks are invalid.

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/bytes.h"

namespace platform::crypto {

std::string base64Encode(ByteView data);

// Throws CryptoError naming what is wrong with `text`.
Bytes base64Decode(std::string_view text);

// The same without throwing: false when `text` is no valid Base64, and `out` is then emptied.
// On success `out` is replaced; its room is reused, which is why it is passed in.
bool tryBase64Decode(std::string_view text, Bytes& out);

// Why `text` is no valid Base64, or nothing when it is.
std::optional<std::string> base64Problem(std::string_view text);

}  // namespace platform::crypto

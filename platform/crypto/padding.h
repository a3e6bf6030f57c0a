#pragma once
// Block paddings. OpenSSL pads only PKCS #7 itself and only in the block modes; the block
// cipher applies every other case with these functions around OpenSSL's unpadded calls.
//
// `unit` is the length the padded text is made a multiple of (the block, or the feedback
// segment of a feedback mode).

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/crypto/bytes.h"

namespace platform::crypto {

enum class Padding {
    None,      // nothing added; the block modes then need whole blocks
    Pkcs7,     // n bytes of value n, 1 <= n <= unit
    Zeros,     // zero bytes up to the next unit, none when already whole
    AnsiX923,  // zero bytes, then the count n as the last byte
    Iso10126,  // random bytes, then the count n as the last byte
};

// How many bytes `padding` appends to a text of `length` bytes.
std::size_t paddingLength(Padding padding, std::size_t length, std::size_t unit);

// Fills `pad` (exactly the bytes to append) for `padding`.
void writePadding(Padding padding, std::span<std::uint8_t> pad);

// The length of `padded` once its padding is removed. Throws CryptoError when the padding is
// malformed, which is how a wrong key or corrupted data usually shows. Zeros removes the
// trailing zero bytes of the last unit, so a text that itself ends in zero bytes loses them.
std::size_t unpaddedLength(Padding padding, ByteView padded, std::size_t unit);

}  // namespace platform::crypto

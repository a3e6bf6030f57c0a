/*
 * Sizes, writes and strips padding without ever resizing a buffer. A caller gets the tail's length
 * from paddingLength, fills exactly that span with writePadding, and after deciphering asks
 * unpaddedLength how much to keep. The same padding and unit must be used on both sides.
 */
#include "platform/crypto/padding.h"

#include <algorithm>

#include "platform/crypto/error.h"
#include "platform/crypto/random.h"

namespace platform::crypto {

std::size_t paddingLength(Padding padding, std::size_t length, std::size_t unit) {
    // With unit 16, length 20 gives 12 and length 16 gives 16. The counted paddings need that full
    // extra unit, so that the last byte is a count even after a whole text. unit must not be zero.
    const std::size_t toFill = unit - length % unit;  // 1..unit
    switch (padding) {
        case Padding::None:
            return 0;
        case Padding::Zeros:
            return toFill == unit ? 0 : toFill;
        case Padding::Pkcs7:
        case Padding::AnsiX923:
        case Padding::Iso10126:
            return toFill;
    }
    return 0;
}

void writePadding(Padding padding, std::span<std::uint8_t> pad) {
    if (pad.empty()) return;
    // The count is stored in one byte, so a counted pad can hold at most 255 bytes.
    const auto count = static_cast<std::uint8_t>(pad.size());
    switch (padding) {
        case Padding::None:
        case Padding::Zeros:
            std::fill(pad.begin(), pad.end(), std::uint8_t{0});
            return;
        case Padding::Pkcs7:
            std::fill(pad.begin(), pad.end(), count);
            return;
        case Padding::AnsiX923:
            std::fill(pad.begin(), pad.end() - 1, std::uint8_t{0});
            pad.back() = count;
            return;
        case Padding::Iso10126:
            fillRandom(pad.first(pad.size() - 1));
            pad.back() = count;
            return;
    }
}

std::size_t unpaddedLength(Padding padding, ByteView padded, std::size_t unit) {
    if (padding == Padding::None) return padded.size();
    if (padding == Padding::Zeros) {
        std::size_t length = padded.size();
        // Zeros adds at most unit - 1 bytes, so no more are removed: with unit 16 and 32 bytes the
        // floor is 17.
        const std::size_t floor = length >= unit - 1 ? length - (unit - 1) : 0;
        while (length > floor && padded[length - 1] == 0)
            --length;
        return length;
    }
    if (padded.empty()) throw CryptoError("padding missing: the deciphered text is empty");
    const std::size_t count = padded.back();
    // Must come before the slicing below, which is out of range for a count larger than the text.
    if (count == 0 || count > unit || count > padded.size()) {
        throw CryptoError("bad padding (wrong key or corrupted data)");
    }
    // The pad without its count byte; for a count of 1 it is empty and passes.
    const ByteView pad = padded.last(count).first(count - 1);
    const bool filled = [&] {
        switch (padding) {
            case Padding::Pkcs7:
                return std::all_of(pad.begin(), pad.end(), [&](auto b) { return b == count; });
            case Padding::AnsiX923:
                return std::all_of(pad.begin(), pad.end(), [](auto b) { return b == 0; });
            default:  // ISO 10126 pads with random bytes: only the count can be checked
                return true;
        }
    }();
    if (!filled) throw CryptoError("bad padding (wrong key or corrupted data)");
    return padded.size() - count;
}

}  // namespace platform::crypto

/*
 * Finds a picture's pixel size by walking its container, big-endian field by field, without
 * decoding any pixels. The PNG walk steps from chunk to chunk and gives the size only once it
 * reaches the closing chunk; the JPEG walk stops at the first frame marker. Both check a claimed
 * length against the bytes left before stepping over it, and give nothing when it does not fit.
 */
#include "platform/render/picture_header.h"

#include <cstring>

namespace platform::render {
namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    // Widened before the shift: as a plain int, a top byte of 0x80 or more would not fit after
    // moving up 24 bits.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// The frame markers that carry the size: SOF0-SOF15 but DHT (C4), JPG (C8) and DAC (CC).
bool isFrameMarker(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<PictureSize> pngSize(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return std::nullopt;
    std::optional<PictureSize> size;
    // Twelve bytes is an empty chunk: length, type and checksum, four each. `at` never passes the
    // end, so the unsigned subtraction cannot wrap.
    for (std::size_t at = sizeof kSignature; bytes.size() - at >= 12;) {
        const std::uint32_t length = bigEndian32(bytes.data() + at);
        if (length > bytes.size() - at - 12) return std::nullopt;
        const std::uint8_t* type = bytes.data() + at + 4;
        if (at == sizeof kSignature) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8) return std::nullopt;
            size = PictureSize{bigEndian32(type + 4), bigEndian32(type + 8)};
        }
        if (std::memcmp(type, "IEND", 4) == 0) return size;
        at += 12 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

std::optional<PictureSize> jpegSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the end, or the scan
        const std::size_t length = bigEndian16(bytes.data() + at + 2);
        // The length counts its own two bytes but not the marker, so less than 2 is malformed.
        if (length < 2 || length > bytes.size() - at - 2) return std::nullopt;
        if (isFrameMarker(marker)) {
            // Seven covers the length, one precision byte, then height and width, two bytes each;
            // the height comes first.
            if (length < 7) return std::nullopt;
            return PictureSize{bigEndian16(bytes.data() + at + 7),
                               bigEndian16(bytes.data() + at + 5)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace platform::render

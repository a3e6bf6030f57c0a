/*
 * Compares sizes first, then all bytes in one call, and walks pixel by pixel only once a
 * difference is known to exist, to count the differing pixels and place the first.
 */
#include "platform/render/image_compare.h"

#include <cstring>

namespace platform::render {

std::optional<std::string> firstDifference(const Image& actual, const Image& expected) {
    if (actual.width != expected.width || actual.height != expected.height ||
        actual.rgba.size() != expected.rgba.size())
        return std::to_string(actual.width) + "x" + std::to_string(actual.height) + " against " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    if (std::memcmp(actual.rgba.data(), expected.rgba.data(), actual.rgba.size()) == 0)
        return std::nullopt;
    std::size_t count = 0, first = 0;
    // count++ runs only for a differing pixel and yields zero just once, so first keeps the
    // earliest offset.
    for (std::size_t i = 0; i < actual.rgba.size(); i += 4)
        if (std::memcmp(&actual.rgba[i], &expected.rgba[i], 4) != 0 && count++ == 0) first = i;
    const auto* a = &actual.rgba[first];
    const auto* e = &expected.rgba[first];
    // first is a byte offset, four to a pixel: 24 in a picture 4 wide is pixel 6, reported as
    // column 2, row 1.
    const std::size_t pixel = first / 4;
    const auto rgba = [](const std::uint8_t* p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) +
               "," + std::to_string(p[3]);
    };
    return std::to_string(count) + " pixels differ, the first at (" +
           std::to_string(pixel % static_cast<std::size_t>(actual.width)) + ", " +
           std::to_string(pixel / static_cast<std::size_t>(actual.width)) + "): " + rgba(a) +
           " against " + rgba(e);
}

}  // namespace platform::render

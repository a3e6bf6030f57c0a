#pragma once
// Byte-for-byte comparison of two pictures, described for a person when they differ.

#include <optional>
#include <string>

#include "platform/render/image.h"

namespace platform::render {

// None when both have the same size and bytes; else how many pixels differ and the first of
// them, with both colours.
std::optional<std::string> firstDifference(const Image& actual, const Image& expected);

}  // namespace platform::render

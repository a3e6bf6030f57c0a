/*
 * Undoes the sRGB encoding of each colour channel and weighs the results into a luminance, from
 * which the contrast ratio follows. Blending works on the encoded bytes instead, without
 * linearising them.
 */
#include "platform/ui/contrast.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {
double linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t mixChannel(std::uint8_t top, std::uint8_t bottom, double alpha) {
    return static_cast<std::uint8_t>(std::lround(top * alpha + bottom * (1 - alpha)));
}
}  // namespace

double relativeLuminance(Color c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrastRatio(Color a, Color b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Blend translucent text first, since the luminance ignores alpha: black at alpha 200 over white
// leaves 255 * 55 / 255 = 55 per channel.
Color over(Color top, Color bottom) {
    const double alpha = top.a / 255.0;
    return {mixChannel(top.r, bottom.r, alpha), mixChannel(top.g, bottom.g, alpha),
            mixChannel(top.b, bottom.b, alpha), 255};
}

}  // namespace platform::ui

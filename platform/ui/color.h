#pragma once
// Colours of UI graphics: 8 bits a channel, straight (not premultiplied) alpha.

#include <cstdint>

namespace platform::ui {

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color white(std::uint8_t alpha = 255) { return {255, 255, 255, alpha}; }
    static constexpr Color black(std::uint8_t alpha = 255) { return {0, 0, 0, alpha}; }
    // Channel-wise product, as a tint multiplies the colour beneath it.
    constexpr Color operator*(const Color& o) const {
        return {mul(r, o.r), mul(g, o.g), mul(b, o.b), mul(a, o.a)};
    }

  private:
    static constexpr std::uint8_t mul(std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>((x * y + 127) / 255);
    }
};

}  // namespace platform::ui

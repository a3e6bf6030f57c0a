/*
 * Each picture is painted back to front on a canvas of its own and handed out with take(), so the
 * order of the calls is part of the look. Nearly all measures are fractions of the requested size,
 * so the drawing scales with it, and a few strokes are held to at least one pixel. Where a
 * gradient needs rounded corners, it is painted as a full rectangle and its alpha bytes are then
 * replaced by those of a mask.
 */
#include "app/art/ui_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/art/canvas.h"
#include "app/art/thame_style.h"

namespace Pallix::Art {
namespace {

constexpr double kPi = std::numbers::pi;
const Color kWhite = rgb(0xffffff);
const Color kGold = rgb(0xffd36a);

}  // namespace

// Ornament lengths follow the shorter side, so they keep their proportions in a portrait card: at
// 200 x 300, u is 200, the inset 10 and the corner radius 14.
platform::render::Image cardBack(int thame, int width, int height) {
    const ThameStyle& style = thameStyle(thame);
    Canvas c(width, height, true);
    const double w = width, h = height, u = std::min(w, h);
    const double radius = u * 0.07, inset = u * 0.05;
    // The card: a deep gradient with a lattice, a gold frame and a glowing emblem.
    Canvas face(width, height);
    const GradientStop stops[] = {{0, mix(style.mid, style.deep, 0.3)},
                                  {0.5, style.deep},
                                  {1, mix(style.deep, rgb(0x000000), 0.4)}};
    face.gradient(stops, kPi / 2 + 0.35);
    face.stripes(u * 0.09, 0.06, kPi / 4, style.light, 0.08);
    face.stripes(u * 0.09, 0.06, 3 * kPi / 4, style.light, 0.08);
    face.glow(w / 2, h / 2, u * 0.8, style.accent, 0.35);
    face.strokeRoundRect(inset, inset, w - 2 * inset, h - 2 * inset, radius * 0.6, u * 0.012, kGold,
                         0.9);
    face.strokeRoundRect(inset * 1.6, inset * 1.6, w - 3.2 * inset, h - 3.2 * inset, radius * 0.4,
                         u * 0.005, kGold, 0.6);
    const double cx = w / 2, cy = h / 2;
    face.ring(cx, cy, u * 0.22, u * 0.012, kGold, 0.9);
    face.ring(cx, cy, u * 0.17, u * 0.005, kGold, 0.7);
    face.fillStar(cx, cy, u * 0.15, -kPi / 2, kGold, 1.0, 8, 0.45);
    // Turned by pi/8, half the step between two of eight points, so that its points lie in the
    // gaps of the larger star.
    face.fillStar(cx, cy, u * 0.09, -kPi / 2 + kPi / 8, mix(style.accent, kWhite, 0.5), 1.0, 8,
                  0.5);
    face.fillCircle(cx, cy, u * 0.035, kWhite, 0.95);
    for (int corner = 0; corner < 4; ++corner) {
        // The low bit of the index picks left or right, the high bit top or bottom: at 200 x 300,
        // corner 2 lands at (26, 274).
        const double x = corner % 2 ? w - inset * 2.6 : inset * 2.6;
        const double y = corner / 2 ? h - inset * 2.6 : inset * 2.6;
        face.fillStar(x, y, u * 0.04, -kPi / 2, kGold, 0.9, 4, 0.35);
    }
    // Seeded from the theme number, so a theme gets the same grain on each call.
    face.grain(0.01, static_cast<std::uint64_t>(thame) * 977u);
    // Rounded corners: the face drawn through a rounded mask.
    Canvas mask(width, height, true);
    mask.fillRoundRect(0, 0, w, h, radius, kWhite);
    platform::render::Image out = face.take();
    const auto& m = mask.image();
    // Face and mask have the same size, so one index serves both. Starting at 3 and stepping by 4
    // touches alpha alone and leaves the colours as painted.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = m.rgba[i];
    c.draw(out, 0, 0, w, h);
    c.strokeRoundRect(0, 0, w, h, radius, std::max(1.0, u * 0.008), kWhite, 0.5);
    return c.take();
}

platform::render::Image lockCover(int size) {
    Canvas c(size, size, true);
    const double s = size;
    c.fillRoundRect(0, 0, s, s, s * 0.08, rgb(0x0b0d1a), 0.72);
    const double cx = s / 2, cy = s * 0.55;
    // The shackle, then the body with its keyhole.
    c.ring(cx, cy - s * 0.12, s * 0.12, s * 0.05, rgb(0xe8ecf4), 0.95);
    // At size 100 the shackle ring is centred at y 43 and the body starts at y 45, so the body
    // must come second to cover the ring's lower part.
    c.fillRoundRect(cx - s * 0.2, cy - s * 0.1, s * 0.4, s * 0.3, s * 0.05, rgb(0xe8ecf4), 0.97);
    c.fillRoundRect(cx - s * 0.2, cy + s * 0.1, s * 0.4, s * 0.1, s * 0.04, rgb(0xb8c0d0), 0.5);
    c.fillCircle(cx, cy + s * 0.02, s * 0.04, rgb(0x2a2f44));
    c.fillRect(cx - s * 0.015, cy + s * 0.03, s * 0.03, s * 0.08, rgb(0x2a2f44));
    return c.take();
}

platform::render::Image newBadge(int width, int height) {
    Canvas c(width, height, true);
    const double w = width, h = height;
    c.fillRoundRect(w * 0.03, h * 0.12, w * 0.94, h * 0.82, h * 0.3, rgb(0x000000), 0.3);
    Canvas ribbon(width, height, true);
    const GradientStop stops[] = {{0, rgb(0xff5a6e)}, {1, rgb(0xd81b45)}};
    ribbon.gradient(stops, kPi / 2);
    Canvas mask(width, height, true);
    mask.fillRoundRect(w * 0.02, h * 0.04, w * 0.94, h * 0.8, h * 0.3, kWhite);
    platform::render::Image face = ribbon.take();
    for (std::size_t i = 3; i < face.rgba.size(); i += 4)
        face.rgba[i] = mask.image().rgba[i];
    c.draw(face, 0, 0, w, h);
    c.strokeRoundRect(w * 0.02, h * 0.04, w * 0.94, h * 0.8, h * 0.3, std::max(1.0, h * 0.06),
                      kGold, 0.95);
    c.fillRoundRect(w * 0.1, h * 0.12, w * 0.76, h * 0.22, h * 0.1, kWhite, 0.25);
    if (h >= 12) c.text("NEW", w * 0.49, h * 0.45, h * 0.55, kWhite, 1.0, w * 0.8);
    return c.take();
}

platform::render::Image lightBurst(int size, bool warm) {
    return lightBurst(size, warm, 0, size);
}

// Radii come from size and not from rows, so that a band holds the same rays as the whole. For
// size 200, top 80 and rows 40 the centre lies at y 20 of the band; with top 120 it lies above it,
// at y -20.
platform::render::Image lightBurst(int size, bool warm, int top, int rows) {
    Canvas c(size, rows, true);
    // The band's own rows count from its top: the centre moves up by as much.
    const double s = size, cx = s / 2, cy = cx - top;
    const Color tone = warm ? kGold : rgb(0xe8f4ff);
    c.rays(cx, cy, s / 2, 16, 0.16, 0, tone, 0.7, Blend::Normal);
    // Turned by half the pi/8 step between 16 rays, so the white rays fall between the toned ones.
    c.rays(cx, cy, s * 0.42, 16, 0.08, kPi / 16, kWhite, 0.6, Blend::Normal);
    c.glow(cx, cy, s / 2, tone, 0.8, Blend::Normal);
    c.glow(cx, cy, s * 0.18, kWhite, 1.0, Blend::Normal);
    return c.take();
}

platform::render::Image sparkle(int size) {
    Canvas c(size, size, true);
    const double s = size, cx = s / 2;
    c.glow(cx, cx, s / 2, kGold, 0.6, Blend::Normal);
    c.fillStar(cx, cx, s * 0.45, -kPi / 2, kWhite, 1.0, 4, 0.18);
    c.fillCircle(cx, cx, s * 0.06, kWhite);
    return c.take();
}

platform::render::Image coin(int size) {
    Canvas c(size, size, true);
    const double s = size, cx = s / 2;
    const Color rim = rgb(0xb8791c), face = rgb(0xf6c343), relief = rgb(0xd89a26);
    // At size 100 this disc spans y 4 to 100 and the rim y 3 to 97, so three pixels of it show
    // below.
    c.fillCircle(cx, cx + s * 0.02, s * 0.48, rgb(0x6a4210), 0.55);  // its edge, seen below
    c.fillCircle(cx, cx, s * 0.47, rim);
    c.fillCircle(cx, cx, s * 0.41, face);
    c.glow(cx - s * 0.12, cx - s * 0.14, s * 0.36, rgb(0xfff2c0), 0.7, Blend::Normal);
    c.ring(cx, cx, s * 0.33, std::max(1.0, s * 0.03), relief, 0.9);
    c.fillStar(cx, cx + s * 0.01, s * 0.2, -kPi / 2, relief);
    c.fillStar(cx, cx - s * 0.005, s * 0.18, -kPi / 2, rgb(0xffe79a));
    // A shine across the upper left of the rim.
    c.fillEllipse(cx - s * 0.2, cx - s * 0.27, s * 0.1, s * 0.035, -0.7, kWhite, 0.75);
    return c.take();
}

}  // namespace Pallix::Art

/*
 * Paints shapes into an RGBA image pixel by pixel. A shape limits its scan to the pixels it may
 * touch, works out how far each pixel centre lies from its edge, turns that into a weight with
 * coverage() and hands it to blend(). Rectangles and the strokes of digits go through
 * fillRoundRect(), circles through ring(). Calls paint over what is there, so their order matters,
 * and verticalGradient() replaces the whole picture.
 */
#include "tools/content/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace Pallix::Content {
namespace {

// The difference is taken as int, so a smaller b gives a negative step: from 200 to 100 at 0.25 is
// 200 - 25 + 0.5, cut to 175.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, double t) {
    // The result lies in 0..255, so adding a half and truncating rounds it.
    return static_cast<std::uint8_t>(a + (b - a) * std::clamp(t, 0.0, 1.0) + 0.5);
}

// Coverage of a pixel at signed distance d (negative inside) from an edge.
double coverage(double d) {
    // The soft edge is one pixel wide: d of -0.5 or less gives 1, 0 gives 0.5, and 0.5 or more
    // gives 0.
    return std::clamp(0.5 - d, 0.0, 1.0);
}

// Segment layout a..g of each digit, as bits 0..6.
constexpr std::uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

}  // namespace

Color mix(Color a, Color b, double t) {
    return {lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t)};
}

Canvas::Canvas(int width, int height) {
    image_.resize(width, height);
}

void Canvas::blend(int x, int y, Color c, double alpha) {
    // Pixels off the image are dropped here, so shapes may reach past its borders.
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || alpha <= 0.0) return;
    std::uint8_t* p =
        image_.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                              static_cast<std::size_t>(x)) *
                                 4;
    p[0] = lerpByte(p[0], c.r, alpha);
    p[1] = lerpByte(p[1], c.g, alpha);
    p[2] = lerpByte(p[2], c.b, alpha);
    // alpha is only the mixing weight; a pixel that is touched ends up opaque.
    p[3] = 255;
}

void Canvas::verticalGradient(Color top, Color bottom) {
    for (int y = 0; y < image_.height; ++y) {
        // Dividing by height - 1 lets the last row reach bottom exactly: 5 rows use 0, 0.25, 0.5,
        // 0.75 and 1. A single row takes top, which avoids dividing by zero.
        const Color c = mix(top, bottom, image_.height > 1 ? double(y) / (image_.height - 1) : 0);
        for (int x = 0; x < image_.width; ++x) {
            std::uint8_t* p =
                image_.rgba.data() + (static_cast<std::size_t>(y) * image_.width + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
}

void Canvas::fillRect(double x, double y, double w, double h, Color c, double alpha) {
    fillRoundRect(x, y, w, h, 0.0, c, alpha);
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double radius, Color c,
                           double alpha) {
    // The radius is held to half the shorter side, so a 10 by 4 box asked for 5 gets 2. w and h
    // must not be negative, as the clamp needs an upper bound of at least 0.
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    // A pixel outside these bounds has its centre at least half a pixel from the box, where
    // coverage is 0, so skipping it loses nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(image_.width, static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min(image_.height, static_cast<int>(std::ceil(y + h)));
    // hx and hy are the half sizes of the box shrunk by r; subtracting r from the distance below
    // grows it back with round corners.
    const double cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            // Signed distance to the rounded box.
            const double qx = std::abs(px + 0.5 - cx) - hx, qy = std::abs(py + 0.5 - cy) - hy;
            // Past a corner both parts count, beside an edge only one. For pixel (0, 0) of a 10 by
            // 6 box at the origin with radius 2, both are 1.5, so d is 2.12 - 2 = 0.12 and
            // coverage 0.38.
            const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
            const double outside = std::sqrt(ox * ox + oy * oy);
            const double d = outside + std::min(std::max(qx, qy), 0.0) - r;
            blend(px, py, c, alpha * coverage(d));
        }
}

void Canvas::fillCircle(double cx, double cy, double r, Color c, double alpha) {
    ring(cx, cy, r / 2, r, c, alpha);
}

void Canvas::ring(double cx, double cy, double r, double thickness, Color c, double alpha) {
    // The extra pixel on both sides leaves room for the soft edge.
    const double outer = r + thickness / 2 + 1;
    const double inner = std::max(0.0, r - thickness / 2 - 1);
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - outer)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - outer)));
    const int x1 = std::min(image_.width, static_cast<int>(std::ceil(cx + outer)));
    const int y1 = std::min(image_.height, static_cast<int>(std::ceil(cy + outer)));
    // Squared bounds skip the pixels far from the ring before any square root.
    const double outer2 = outer * outer, inner2 = inner * inner;
    for (int py = y0; py < y1; ++py) {
        const double dy = py + 0.5 - cy;
        for (int px = x0; px < x1; ++px) {
            const double dx = px + 0.5 - cx;
            const double d2 = dx * dx + dy * dy;
            if (d2 > outer2 || d2 < inner2) continue;
            // Distance from the middle line of the band, less half its thickness: with r 10 and
            // thickness 4, a pixel 11.7 from the centre gets 1.7 - 2 = -0.3, coverage 0.8.
            const double d = std::abs(std::sqrt(d2) - r) - thickness / 2;
            blend(px, py, c, alpha * coverage(d));
        }
    }
}

void Canvas::fillStar(double cx, double cy, double r, double rotation, Color c, double alpha) {
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - r - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - r - 1)));
    const int x1 = std::min(image_.width, static_cast<int>(std::ceil(cx + r + 1)));
    const int y1 = std::min(image_.height, static_cast<int>(std::ceil(cy + r + 1)));
    const double inner = r * 0.42;
    // Half of one point's share of the circle: five points take 72 degrees each, so this is 36.
    constexpr double sector = std::numbers::pi / 5;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
            const double dist = std::sqrt(dx * dx + dy * dy);
            if (dist > r + 1) continue;
            // Fold the angle into one point of the star and compare with its edge line.
            double a = std::atan2(dy, dx) - rotation;
            // fmod keeps the sign of its input, so a period is added and the remainder taken again
            // to bring negative angles into 0..2 * sector. A tip lies at the angle `rotation`
            // itself.
            a = std::fmod(std::fmod(a, 2 * sector) + 2 * sector, 2 * sector);
            const double t = std::abs(a - sector) / sector;  // 1 at a tip, 0 between tips
            // Squaring t bends the sides inward: halfway between notch and tip the edge is at
            // 0.42r + 0.58r / 4 = 0.565r, not 0.71r.
            const double edge = inner + (r - inner) * t * t;
            blend(px, py, c, alpha * coverage(dist - edge));
        }
}

void Canvas::stripes(double period, double duty, double angle, Color c, double alpha) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    for (int py = 0; py < image_.height; ++py)
        for (int px = 0; px < image_.width; ++px) {
            // s is the position along the direction (ux, uy), which runs across the bands; angle 0
            // therefore gives upright bands. period must not be zero.
            double s = std::fmod((px + 0.5) * ux + (py + 0.5) * uy, period);
            if (s < 0) s += period;
            const double band = period * duty;
            const double d = std::max(-s, s - band);
            // period - s is the distance to the next band, whose leading edge is softened too:
            // with period 10 and duty 0.4, s 9.8 gives 0.2 and coverage 0.3.
            blend(px, py, c, alpha * coverage(std::min(d, period - s)));
        }
}

void Canvas::waves(double y0, double spacing, double amplitude, double wavelength, double phase,
                   double thickness, Color c, double alpha) {
    for (int px = 0; px < image_.width; ++px) {
        const double offset =
            amplitude * std::sin((px + 0.5) / wavelength * 2 * std::numbers::pi + phase);
        for (int py = 0; py < image_.height; ++py) {
            // Wrapping by spacing repeats the bands above y0 as well as below it.
            double s = std::fmod(py + 0.5 - y0 - offset, spacing);
            if (s < 0) s += spacing;
            // Measured to the nearer middle line, above or below: with spacing 20 and thickness 4,
            // s 19 gives 1 - 2 = -1, fully covered.
            const double d = std::min(s, spacing - s) - thickness / 2;
            blend(px, py, c, alpha * coverage(d));
        }
    }
}

void Canvas::number(int value, double cx, double cy, double digitHeight, Color c, double alpha) {
    const std::string text = std::to_string(value < 0 ? -value : value);
    const double advance = digitHeight * 0.62;
    // A digit is 0.5 of its height wide but advances 0.62, so half the 0.12 gap is added to centre
    // what is visible: one digit of height 100 starts at cx - 31 + 6 = cx - 25.
    double x = cx - advance * static_cast<double>(text.size()) / 2 + digitHeight * 0.06;
    for (char ch : text) {
        digit(ch - '0', x, cy - digitHeight / 2, digitHeight, c, alpha);
        x += advance;
    }
}

void Canvas::digit(int d, double x, double y, double h, Color c, double alpha) {
    const double w = h * 0.5, t = std::max(1.0, h * 0.13), half = h / 2;
    // d is not checked here and must be 0 to 9.
    const std::uint8_t bits = kSegments[d];
    struct Seg {
        double x, y, w, h;
    };
    // The order must match the bits of kSegments, since entry i is drawn when bit i is set.
    const Seg segs[7] = {
        {x + t / 2, y, w - t, t},                 // a top
        {x + w - t, y + t / 2, t, half - t / 2},  // b upper right
        {x + w - t, y + half, t, half - t / 2},   // c lower right
        {x + t / 2, y + h - t, w - t, t},         // d bottom
        {x, y + half, t, half - t / 2},           // e lower left
        {x, y + t / 2, t, half - t / 2},          // f upper left
        {x + t / 2, y + half - t / 2, w - t, t},  // g middle
    };
    for (int i = 0; i < 7; ++i)
        if (bits & (1u << i))
            fillRoundRect(segs[i].x, segs[i].y, segs[i].w, segs[i].h, t / 2, c, alpha);
}

}  // namespace Pallix::Content

/*
 * Paints shapes, noise, pictures and text into one RGBA byte buffer. Shape calls turn geometry
 * into a per-pixel coverage function, forBox() runs it over a clipped box, and blend() composites
 * the result; gradients, grain, vignette, clipping and most scaled drawing write the buffer
 * directly. Calls take effect at once on what is already there, so their order decides the
 * picture. Noise comes from hashing coordinates with a seed, which leaves no generator state
 * between calls. The free functions at the end build new pictures and leave their sources
 * unchanged.
 */
#include "app/art/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/text_image.h"

namespace Pallix::Art {
namespace {

// The clamp must come before the cast, because converting a double outside the byte's range is
// undefined. 127.5 gives 128, and 255 becomes 255.5, which truncates back to 255.
std::uint8_t toByte(double v) {
    // Clamped to 0..255, so adding a half and truncating rounds it.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5);
}

// b - a is computed as int, so falling values work: 200 to 100 at t 0.25 gives 175.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, double t) {
    return toByte(a + (b - a) * std::clamp(t, 0.0, 1.0));
}

// Coverage of a pixel at signed distance d (negative inside) from an edge.
double coverage(double d) {
    // Distances are measured at pixel centres, so an edge crosses a pixel while d is within half a
    // pixel: -0.5 gives 1, 0 gives 0.5, and 0.5 gives 0.
    return std::clamp(0.5 - d, 0.0, 1.0);
}

// Smoothstep: the slope is zero at both ends, so fades start and stop without a visible crease. It
// clamps t itself, and callers rely on that by passing values outside 0..1.
double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The SplitMix64 finaliser, on unsigned values so overflow wraps. Both Random and the noise go
// through it, so changing a constant or shift changes the pixels of everything built on them.
std::uint64_t mixBits(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A repeatable value for one grid point. y is hashed with the seed before x is joined in, so
// swapping x and y does not give the same input; negative coordinates wrap when cast to unsigned,
// which is well defined.
double lattice(std::int64_t x, std::int64_t y, std::uint64_t seed) {
    const std::uint64_t h = mixBits(static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                                    mixBits(static_cast<std::uint64_t>(y) + seed));
    // Dropping 11 bits leaves 53, which a double holds exactly; dividing by 2^53 then gives a
    // value in [0, 1).
    return static_cast<double>(h >> 11) / 9007199254740992.0;
}

// Blends the values of the four surrounding grid points, first along x and then along y. Smoothed
// weights hide the grid lines that plain linear ones would show.
double valueNoise(double x, double y, std::uint64_t seed) {
    // floor, not truncation, keeps the pattern continuous through zero: -0.25 lies in cell -1 at
    // fraction 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    const double tx = smooth(x - fx), ty = smooth(y - fy);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Stops must be in ascending order, since the first one at or past t ends the search. Beyond
// either end the outermost colour holds. Two stops at the same place make a hard edge: exactly
// there the earlier colour is given, just past it the mix starts from the later one.
Color colorAt(std::span<const GradientStop> stops, double t) {
    if (stops.empty()) return {};
    if (t <= stops.front().at) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at) {
            const double span = stops[i].at - stops[i - 1].at;
            return mix(stops[i - 1].color, stops[i].color,
                       span > 0 ? (t - stops[i - 1].at) / span : 1.0);
        }
    return stops.back().color;
}

// Segment layout a..g of each digit, as bits 0..6.
constexpr std::uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Distance from p to the segment a-b.
double segmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Projects p onto the line and clamps to the segment, so beyond an end the distance is to that
    // end point. A segment of zero length counts as the point a.
    const double t =
        len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    const double ex = a.x + dx * t - p.x, ey = a.y + dy * t - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// The state advances before it is mixed, and each call takes one step, so adding or removing a
// call shifts the values that later calls return.
double Random::next() {
    return static_cast<double>(mixBits(state_ += 0x9E3779B97F4A7C15ull) >> 11) / 9007199254740992.0;
}

// Dividing by the summed weights keeps the result in the range of a single layer: three octaves
// weigh 1, 0.5 and 0.25, and the sum is divided by 1.75. With no octaves the result is 0.
double fractalNoise(double x, double y, std::uint64_t seed, int octaves) {
    double sum = 0, weight = 0, amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + static_cast<std::uint64_t>(i) * 7919u) * amplitude;
        weight += amplitude;
        amplitude *= 0.5;
        // The scale is slightly off 2 and the origin shifts, so the layers' grid points do not
        // line up and reinforce each other.
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
    }
    return weight > 0 ? sum / weight : 0;
}

// lerpByte() clamps t, so a caller such as fillBelow() may pass a value slightly outside 0..1 and
// get an end colour.
Color mix(Color a, Color b, double t) {
    return {lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t)};
}

Canvas::Canvas(int width, int height, bool transparent) : transparent_(transparent) {
    image_.resize(std::max(width, 0), std::max(height, 0));
    // Alpha is the fourth byte of each pixel. It is set here because blend() on an opaque canvas
    // writes colour and leaves alpha alone.
    if (!transparent)
        for (std::size_t i = 3; i < image_.rgba.size(); i += 4)
            image_.rgba[i] = 255;
}

// The final step for shapes. Pixels off the canvas are skipped, so callers may pass any
// coordinates; alpha is the shape's opacity already multiplied by its coverage.
void Canvas::blend(int x, int y, Color c, double alpha, Blend mode) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || alpha <= 0.0) return;
    alpha = std::min(alpha, 1.0);
    std::uint8_t* p =
        image_.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) +
                              static_cast<std::size_t>(x)) *
                                 4;
    const double src[3] = {double(c.r), double(c.g), double(c.b)};
    double s[3];
    for (int i = 0; i < 3; ++i) {
        const double d = p[i];
        // The mode yields the colour at full strength, and alpha then decides how far the pixel
        // moves towards it. With 100 beneath and 200 on top, Screen gives about 222, Add stops at
        // 255 and Multiply gives about 78.
        switch (mode) {
            case Blend::Normal:
                s[i] = src[i];
                break;
            case Blend::Screen:
                s[i] = 255 - (255 - d) * (255 - src[i]) / 255;
                break;
            case Blend::Add:
                s[i] = std::min(255.0, d + src[i]);
                break;
            case Blend::Multiply:
                s[i] = d * src[i] / 255;
                break;
        }
    }
    if (!transparent_ || p[3] == 255) {
        for (int i = 0; i < 3; ++i)
            p[i] = toByte(p[i] + (s[i] - p[i]) * alpha);
        return;
    }
    // Straight-alpha "over" onto a partly transparent pixel.
    const double da = p[3] / 255.0;
    // The combined opacity is above zero because alpha is, so the division below is defined.
    // Painting at alpha 0.5 over a fully transparent pixel in Normal mode stores the unmixed
    // colour with alpha 128, which keeps the old colour from bleeding in.
    const double oa = alpha + da * (1 - alpha);
    for (int i = 0; i < 3; ++i)
        p[i] = toByte((s[i] * alpha + p[i] * da * (1 - alpha)) / oa);
    p[3] = toByte(oa * 255);
}

// shade is called with pixel centres and returns coverage, which is multiplied by alpha. The box
// has to enclose the shape including its soft rim, because nothing outside it is visited; floor
// and ceil widen it to whole pixels before it is clipped to the canvas.
template <typename Shade>
void Canvas::forBox(double x0, double y0, double x1, double y1, Color c, double alpha, Blend mode,
                    Shade shade) {
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(image_.width, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(image_.height, static_cast<int>(std::ceil(y1)));
    for (int py = iy0; py < iy1; ++py)
        for (int px = ix0; px < ix1; ++px) {
            const double cover = shade(px + 0.5, py + 0.5);
            if (cover > 0) blend(px, py, c, alpha * cover, mode);
        }
}

void Canvas::verticalGradient(Color top, Color bottom) {
    const GradientStop stops[] = {{0, top}, {1, bottom}};
    gradient(stops, std::numbers::pi / 2);
}

// Overwrites instead of blending and sets alpha to 255, so it replaces earlier drawing and makes
// even a transparent canvas opaque.
void Canvas::gradient(std::span<const GradientStop> stops, double angle) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double w = image_.width, h = image_.height;
    // The canvas's extent along the direction, so t runs from 0 to 1 between opposite corners at
    // any angle. For 200x100 at angle 0 it is 200, and the first column gets t = (0.5 - 100) / 200
    // + 0.5 = 0.0025.
    const double span = std::abs(w * ux) + std::abs(h * uy);
    for (int py = 0; py < image_.height; ++py)
        for (int px = 0; px < image_.width; ++px) {
            const double t =
                span > 0 ? ((px + 0.5 - w / 2) * ux + (py + 0.5 - h / 2) * uy) / span + 0.5 : 0;
            const Color col = colorAt(stops, t);
            std::uint8_t* p =
                image_.rgba.data() + (static_cast<std::size_t>(py) * image_.width + px) * 4;
            p[0] = col.r;
            p[1] = col.g;
            p[2] = col.b;
            p[3] = 255;
        }
}

void Canvas::fadeBand(double y0, double y1, Color c, double alpha0, double alpha1, Blend mode) {
    // Sorted for the box only. The fade below keeps the caller's order, so y0 = 100, y1 = 50 fades
    // upwards, with t = 0.5 at y = 75.
    const double lo = std::min(y0, y1), hi = std::max(y0, y1);
    forBox(0, lo, image_.width, hi, c, 1.0, mode, [&](double, double y) {
        const double t = y1 != y0 ? (y - y0) / (y1 - y0) : 0;
        return alpha0 + (alpha1 - alpha0) * smooth(t);
    });
}

void Canvas::fillRect(double x, double y, double w, double h, Color c, double alpha, Blend mode) {
    fillRoundRect(x, y, w, h, 0.0, c, alpha, mode);
}

void Canvas::fillRoundRect(double x, double y, double w, double h, double radius, Color c,
                           double alpha, Blend mode) {
    // A radius above half the shorter side is cut to it, giving a capsule or a circle. w and h
    // must not be negative, since std::clamp needs its upper bound to be no less than 0.
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    // hx and hy are the half-size of the box left after taking r off each side; the rounded
    // outline is the set of points at distance r from that box.
    const double cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
    forBox(x, y, x + w, y + h, c, alpha, mode, [&](double px, double py) {
        // Signed distance to the rounded box.
        const double qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
        const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
        // The root measures how far the point is outside the inner box, the min term how deep it
        // is inside; one of them is zero. For a 10x10 square with r 2, a point 5 right of the
        // centre gives 2 + 0 - 2 = 0, on the edge.
        return coverage(std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r);
    });
}

void Canvas::strokeRoundRect(double x, double y, double w, double h, double radius,
                             double thickness, Color c, double alpha) {
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    const double cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
    forBox(x, y, x + w, y + h, c, alpha, Blend::Normal, [&](double px, double py) {
        const double qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
        const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
        const double d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
        // The first factor cuts at the outer edge, the second at the same edge moved inwards by
        // thickness, so the band between the two remains.
        return coverage(d) * coverage(-d - thickness);
    });
}

void Canvas::fillCircle(double cx, double cy, double r, Color c, double alpha, Blend mode) {
    // The extra pixel on each side makes room for the antialiased rim, which reaches half a pixel
    // past r.
    forBox(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, c, alpha, mode,
           [&](double px, double py) { return coverage(std::hypot(px - cx, py - cy) - r); });
}

// The line is centred on r, unlike strokeRoundRect(), which stays inside its edge: r 20 with
// thickness 4 covers radii 18 to 22.
void Canvas::ring(double cx, double cy, double r, double thickness, Color c, double alpha) {
    const double outer = r + thickness / 2 + 1;
    forBox(cx - outer, cy - outer, cx + outer, cy + outer, c, alpha, Blend::Normal,
           [&](double px, double py) {
               return coverage(std::abs(std::hypot(px - cx, py - cy) - r) - thickness / 2);
           });
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, double angle, Color c,
                         double alpha, Blend mode) {
    // A square box of the larger radius holds the ellipse at any rotation.
    const double co = std::cos(angle), si = std::sin(angle), r = std::max(rx, ry) + 1;
    const double scale = std::min(rx, ry);
    // Must come before the box is drawn, because the shading divides by both radii.
    if (scale <= 0) return;
    forBox(cx - r, cy - r, cx + r, cy + r, c, alpha, mode, [&](double px, double py) {
        const double dx = px - cx, dy = py - cy;
        // Turns the offset back by angle into the ellipse's own axes and divides by the radii, so
        // the edge becomes the unit circle. Multiplying by the smaller radius turns that into
        // approximate pixels: exact for a circle, with a softer edge at the long ends of a thin
        // ellipse.
        const double u = (dx * co + dy * si) / rx, v = (-dx * si + dy * co) / ry;
        return coverage((std::sqrt(u * u + v * v) - 1) * scale);
    });
}

void Canvas::fillStar(double cx, double cy, double r, double rotation, Color c, double alpha,
                      int points, double innerRatio, Blend mode) {
    const double inner = r * innerRatio;
    // Half the angle between neighbouring tips. At least two points are assumed, which also rules
    // out division by zero.
    const double sector = std::numbers::pi / std::max(points, 2);
    forBox(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, c, alpha, mode,
           [&](double px, double py) {
               const double dx = px - cx, dy = py - cy;
               const double dist = std::sqrt(dx * dx + dy * dy);
               if (dist > r + 1) return 0.0;
               // Fold the angle into one point of the star and compare with its edge.
               double a = std::atan2(dy, dx) - rotation;
               // fmod keeps the sign of its input, so one pass may be negative; adding a full turn
               // of the pattern and reducing again lands in [0, 2 * sector).
               a = std::fmod(std::fmod(a, 2 * sector) + 2 * sector, 2 * sector);
               const double t = std::abs(a - sector) / sector;  // 1 at a tip, 0 between tips
               // The edge radius runs from inner to r with the square of t, which makes the tips
               // slender: r 100 and ratio 0.42 give 56.5 halfway, where a linear edge would give
               // 71. Distance is taken along the radius, not at right angles to the edge.
               return coverage(dist - (inner + (r - inner) * t * t));
           });
}

// The fade is centred on r: full at r - soft / 2, half at r, nothing at r + soft / 2. Softness
// below 1 counts as 1, so the edge is still antialiased.
void Canvas::softCircle(double cx, double cy, double r, double softness, Color c, double alpha,
                        Blend mode) {
    const double soft = std::max(softness, 1.0), outer = r + soft;
    forBox(cx - outer, cy - outer, cx + outer, cy + outer, c, alpha, mode,
           [&](double px, double py) {
               return smooth((r - std::hypot(px - cx, py - cy)) / soft + 0.5);
           });
}

void Canvas::glow(double cx, double cy, double r, Color c, double alpha, Blend mode) {
    if (r <= 0) return;
    forBox(cx - r, cy - r, cx + r, cy + r, c, alpha, mode, [&](double px, double py) {
        const double t = 1 - std::hypot(px - cx, py - cy) / r;
        // Falls off with the square, so half way out a quarter of the strength is left. The
        // corners of the box lie beyond r, where t is negative, and get nothing.
        return t > 0 ? t * t : 0.0;
    });
}

void Canvas::rays(double cx, double cy, double length, int count, double width, double rotation,
                  Color c, double alpha, Blend mode) {
    if (count <= 0 || length <= 0) return;
    const double step = 2 * std::numbers::pi / count;
    forBox(cx - length, cy - length, cx + length, cy + length, c, alpha, mode,
           [&](double px, double py) {
               const double dist = std::hypot(px - cx, py - cy);
               if (dist >= length) return 0.0;
               // Measures the angle from the first ray's middle and folds it into one step, so a
               // single comparison serves all the rays. One ray points exactly along rotation.
               double a = std::atan2(py - cy, px - cx) - rotation;
               a = std::fmod(std::fmod(a, step) + step, step);
               const double off = std::min(a, step - a);  // from the nearest ray's middle
               const double fall = 1 - dist / length;
               // The first factor is 1 along a ray's middle and 0 at half its width; the squared
               // fall takes it to nothing at length, so no end is visible.
               return smooth(1 - off / (width / 2)) * fall * fall;
           });
}

void Canvas::fillPolygon(std::span<const Point> points, Color c, double alpha, Blend mode) {
    if (points.size() < 3) return;
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    forBox(x0 - 1, y0 - 1, x1 + 1, y1 + 1, c, alpha, mode, [&](double px, double py) {
        bool inside = false;
        double nearest = 1e30;
        // j trails i and starts at the last point, which closes the outline without the caller
        // repeating the first point. Each pixel of the box visits each edge, so cost grows with
        // area times points.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // Comparing both ends with the same strict test counts a vertex shared by two edges
            // once, and skips horizontal edges, so b.y - a.y is not zero when the division runs.
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
            nearest = std::min(nearest, segmentDistance({px, py}, a, b));
        }
        return coverage(inside ? -nearest : nearest);
    });
}

void Canvas::fillBelow(const std::function<double(double)>& edge, Color top, Color bottom,
                       double alpha) {
    // edge is called once per column, at its centre, and the results are kept, because the highest
    // point must be known before the first pixel can be coloured.
    std::vector<double> edges(static_cast<std::size_t>(image_.width));
    double highest = image_.height;
    for (int px = 0; px < image_.width; ++px) {
        edges[static_cast<std::size_t>(px)] = edge(px + 0.5);
        highest = std::min(highest, edges[static_cast<std::size_t>(px)]);
    }
    // y grows downwards, so the highest point is the smallest value. With height 100 and highest
    // 60 the depth is 40, and row 80 gets an even mix. The minimum of 1 avoids dividing by zero
    // when the curve stays at or below the bottom.
    const double depth = std::max(1.0, image_.height - highest);
    for (int px = 0; px < image_.width; ++px) {
        const double e = edges[static_cast<std::size_t>(px)];
        // The row above floor(e) has its centre at least half a pixel above the curve, where
        // coverage is zero, so starting here loses nothing.
        for (int py = std::max(0, static_cast<int>(std::floor(e))); py < image_.height; ++py) {
            const double cover = coverage(e - (py + 0.5));
            if (cover <= 0) continue;
            blend(px, py, mix(top, bottom, (py - highest) / depth), alpha * cover);
        }
    }
}

void Canvas::stripes(double period, double duty, double angle, Color c, double alpha) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    forBox(0, 0, image_.width, image_.height, c, alpha, Blend::Normal, [&](double px, double py) {
        // Position along the direction within one period. fmod returns negative values for
        // negative input, hence the correction; period must be above zero.
        double s = std::fmod(px * ux + py * uy, period);
        if (s < 0) s += period;
        const double d = std::max(-s, s - period * duty);
        // d is the signed distance to the band starting at 0, and period - s the distance to the
        // next one, so both edges are antialiased. With period 20 and duty 0.5, s = 5 is fully
        // painted, s = 15 is bare, and s = 19.8 gets 0.3.
        return coverage(std::min(d, period - s));
    });
}

void Canvas::waves(double y0, double spacing, double amplitude, double wavelength, double phase,
                   double thickness, Color c, double alpha) {
    forBox(0, 0, image_.width, image_.height, c, alpha, Blend::Normal, [&](double px, double py) {
        const double offset = amplitude * std::sin(px / wavelength * 2 * std::numbers::pi + phase);
        // Position between two neighbouring lines. It wraps in both directions, so y0 sets where
        // the pattern sits and lines appear above it as well as below.
        double s = std::fmod(py - y0 - offset, spacing);
        if (s < 0) s += spacing;
        // Distance to the nearer line, measured vertically, so steep stretches of the wave look
        // thinner than thickness.
        return coverage(std::min(s, spacing - s) - thickness / 2);
    });
}

void Canvas::noiseField(double scale, std::uint64_t seed, int octaves, Color a, Color b,
                        double alpha, Blend mode) {
    if (scale <= 0) return;
    for (int py = 0; py < image_.height; ++py)
        for (int px = 0; px < image_.width; ++px) {
            const double n = fractalNoise(px / scale, py / scale, seed, octaves);
            // Layered noise gathers around 0.5, so its contrast is stretched about that value:
            // anything below about 0.14 becomes pure a, anything above about 0.86 pure b.
            blend(px, py, mix(a, b, smooth(n * 1.4 - 0.2)), alpha, mode);
        }
}

void Canvas::grain(double amount, std::uint64_t seed) {
    for (int py = 0; py < image_.height; ++py)
        for (int px = 0; px < image_.width; ++px) {
            // One offset serves all three channels, which shifts brightness and not hue. An amount
            // of 0.02 moves a channel by up to about 5 levels.
            const double n = (lattice(px, py, seed) - 0.5) * 2 * amount * 255;
            std::uint8_t* p =
                image_.rgba.data() + (static_cast<std::size_t>(py) * image_.width + px) * 4;
            for (int i = 0; i < 3; ++i)
                p[i] = toByte(p[i] + n);
        }
}

void Canvas::clipTo(const platform::render::Image& mask) {
    // A mask of another size leaves the canvas as it was, with no sign to the caller.
    if (mask.width != image_.width || mask.height != image_.height) return;
    // Adding 127 rounds the division by 255 to nearest. On an opaque canvas blend() still treats
    // clipped pixels as opaque and leaves their lowered alpha alone, so later drawing does not
    // bring them back.
    for (std::size_t i = 3; i < image_.rgba.size(); i += 4)
        image_.rgba[i] = static_cast<std::uint8_t>((image_.rgba[i] * mask.rgba[i] + 127) / 255);
}

void Canvas::vignette(double strength) {
    const double cx = image_.width / 2.0, cy = image_.height / 2.0;
    const double reach = std::hypot(cx, cy);
    for (int py = 0; py < image_.height; ++py)
        for (int px = 0; px < image_.width; ++px) {
            const double t = std::hypot(px + 0.5 - cx, py + 0.5 - cy) / reach;
            // The centre is untouched up to 0.45 of the way to a corner. At a corner t is 1 and
            // the colour keeps 1 - strength; with strength 0.4, t = 0.725 keeps 0.8.
            const double keep = 1 - strength * smooth((t - 0.45) / 0.55);
            std::uint8_t* p =
                image_.rgba.data() + (static_cast<std::size_t>(py) * image_.width + px) * 4;
            for (int i = 0; i < 3; ++i)
                p[i] = toByte(p[i] * keep);
        }
}

// A shortcut that must give the same bytes as the general path in draw(). A change to the sampling
// or rounding there has to be matched here, or the result would depend on which path was taken.
bool Canvas::drawDoubled(const platform::render::Image& picture, double x, double y, double w,
                         double h, double alpha, const Color* tint, Blend mode) {
    if (transparent_ || tint || mode != Blend::Normal || alpha != 1.0 || x != 0 || y != 0 ||
        w != 2.0 * picture.width || h != 2.0 * picture.height || image_.width < w ||
        image_.height < h)
        return false;
    // One texel that is not opaque rules the shortcut out, since the sums below ignore alpha.
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] != 255) return false;
    // Output pixel 2k samples texels k-1 and k at 1/4 and 3/4, pixel 2k+1 texels k and k+1 at
    // 3/4 and 1/4, clamped at the edges: sixteenths in all, rounded half up as toByte rounds.
    const auto taps = [](int p, int texels, int& near, int& far, int& nearWeight) {
        const int k = p / 2;
        near = p % 2 == 0 ? k - 1 : k;
        // Taken before near is clamped. For p = 0, near is -1 and far 0, and both end on texel 0;
        // clamping first would make far 1 and pull the second texel into the edge.
        far = near + 1;
        nearWeight = p % 2 == 0 ? 1 : 3;
        near = std::clamp(near, 0, texels - 1);
        far = std::clamp(far, 0, texels - 1);
    };
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    std::vector<int> nearColumn(static_cast<std::size_t>(width));
    std::vector<int> farColumn(nearColumn.size()), nearColumnWeight(nearColumn.size());
    for (int px = 0; px < width; ++px) {
        const auto i = static_cast<std::size_t>(px);
        taps(px, picture.width, nearColumn[i], farColumn[i], nearColumnWeight[i]);
    }
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    for (int py = 0; py < height; ++py) {
        int nearRow = 0, farRow = 0, nearRowWeight = 0;
        taps(py, picture.height, nearRow, farRow, nearRowWeight);
        const std::uint8_t* top = picture.rgba.data() + static_cast<std::size_t>(nearRow) * stride;
        const std::uint8_t* bottom =
            picture.rgba.data() + static_cast<std::size_t>(farRow) * stride;
        const int topWeight = nearRowWeight, bottomWeight = 4 - nearRowWeight;
        std::uint8_t* out = image_.rgba.data() + static_cast<std::size_t>(py) *
                                                     static_cast<std::size_t>(image_.width) * 4;
        for (int px = 0; px < width; ++px, out += 4) {
            const auto i = static_cast<std::size_t>(px);
            const std::size_t a = static_cast<std::size_t>(nearColumn[i]) * 4;
            const std::size_t b = static_cast<std::size_t>(farColumn[i]) * 4;
            const int left = nearColumnWeight[i], right = 4 - left;
            for (int c = 0; c < 3; ++c) {
                const int sum = (top[a + c] * left + top[b + c] * right) * topWeight +
                                (bottom[a + c] * left + bottom[b + c] * right) * bottomWeight;
                // The weights sum to 16, so the sum is at most 4080 and the result at most 255.
                // Adding 8 before the shift rounds to nearest with halves going up.
                out[c] = static_cast<std::uint8_t>((sum + 8) >> 4);
            }
        }
    }
    return true;
}

// Tries the exact doubling first, then samples bilinearly. Each pixel reads at most four texels,
// so a strong reduction skips texels in between; resized() averages them instead.
void Canvas::draw(const platform::render::Image& picture, double x, double y, double w, double h,
                  double alpha, const Color* tint, Blend mode) {
    if (picture.empty() || w <= 0 || h <= 0) return;
    if (drawDoubled(picture, x, y, w, h, alpha, tint, mode)) return;
    const double sx = picture.width / w, sy = picture.height / h;
    const int ix0 = std::max(0, static_cast<int>(std::floor(x)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y)));
    const int ix1 = std::min(image_.width, static_cast<int>(std::ceil(x + w)));
    const int iy1 = std::min(image_.height, static_cast<int>(std::ceil(y + h)));
    // Also protects taps(), which turns to - from into an unsigned size: a negative difference
    // would ask for an enormous vector.
    if (ix1 <= ix0 || iy1 <= iy0) return;
    // What each column and row samples, found once: the texels either side (clamped to the
    // picture's edge), the weight between them and the edge's coverage. A backdrop scaled to
    // the full screen is two million pixels.
    struct Tap {
        int near = 0, far = 0;  // texel columns (rows)
        double f = 0;           // the far one's share
        double edge = 0;        // coverage of the picture's edge along this axis
        bool outside = false;
    };
    const auto taps = [](int from, int to, double origin, double size, double scale, int texels) {
        std::vector<Tap> out(static_cast<std::size_t>(to - from));
        for (int p = from; p < to; ++p) {
            Tap& t = out[static_cast<std::size_t>(p - from)];
            // Maps the pixel's centre to texel-centre coordinates. At scale 1 with a whole-number
            // origin u is exact and f is 0, so the picture is copied without blur.
            const double u = (p + 0.5 - origin) * scale - 0.5;
            t.outside = u < -1 || u > texels;
            const int tu = static_cast<int>(std::floor(u));
            t.f = u - tu;
            t.near = std::clamp(tu, 0, texels - 1);
            t.far = std::clamp(tu + 1, 0, texels - 1);
            // The part of pixel p lying within the picture along this axis. With origin 2.25,
            // pixel 2 gets 3 - 2.25 = 0.75.
            t.edge = std::clamp(p + 1 - origin, 0.0, 1.0) * std::clamp(origin + size - p, 0.0, 1.0);
        }
        return out;
    };
    const std::vector<Tap> columns = taps(ix0, ix1, x, w, sx, picture.width);
    const std::vector<Tap> rows = taps(iy0, iy1, y, h, sy, picture.height);
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    for (int py = iy0; py < iy1; ++py) {
        const Tap& row = rows[static_cast<std::size_t>(py - iy0)];
        if (row.outside) continue;
        const std::uint8_t* top = picture.rgba.data() + static_cast<std::size_t>(row.near) * stride;
        const std::uint8_t* bottom =
            picture.rgba.data() + static_cast<std::size_t>(row.far) * stride;
        const double fy = row.f;
        for (int px = ix0; px < ix1; ++px) {
            const Tap& column = columns[static_cast<std::size_t>(px - ix0)];
            if (column.outside) continue;
            const double fx = column.f;
            // Bilinear over premultiplied colour, so transparent texels add no fringe.
            const std::uint8_t* texels[4] = {top + column.near * 4, top + column.far * 4,
                                             bottom + column.near * 4, bottom + column.far * 4};
            const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            double sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const double a = double(texels[k][3]) / 255 * weights[k];
                for (int i = 0; i < 3; ++i)
                    sum[i] += double(texels[k][i]) * a;
                sum[3] += a;
            }
            // No opacity means nothing to paint, and leaving here keeps the divisions below from
            // dividing by zero.
            if (sum[3] <= 0) continue;
            // Dividing by the summed alpha turns premultiplied colour back into straight colour. A
            // tint replaces the colour, leaving the picture to supply opacity alone.
            const Color c = tint ? *tint
                                 : Color{toByte(sum[0] / sum[3]), toByte(sum[1] / sum[3]),
                                         toByte(sum[2] / sum[3])};
            // The edge's coverage multiplied in the order x, then y, as one product.
            const double edge =
                column.edge * std::clamp(py + 1 - y, 0.0, 1.0) * std::clamp(y + h - py, 0.0, 1.0);
            const double cover = alpha * sum[3] * edge;
            if (mode != Blend::Normal || transparent_) {
                blend(px, py, c, cover, mode);
                continue;
            }
            // blend()'s opaque Normal case, in line: this loop is most of a scaled drawing.
            if (cover <= 0.0) continue;
            // Repeats blend()'s cap for an alpha above 1. This branch has to follow any change to
            // blend()'s opaque path, which likewise leaves the alpha byte untouched.
            const double k = std::min(cover, 1.0);
            std::uint8_t* out = image_.rgba.data() + (static_cast<std::size_t>(py) *
                                                          static_cast<std::size_t>(image_.width) +
                                                      static_cast<std::size_t>(px)) *
                                                         4;
            out[0] = toByte(out[0] + (double(c.r) - out[0]) * k);
            out[1] = toByte(out[1] + (double(c.g) - out[1]) * k);
            out[2] = toByte(out[2] + (double(c.b) - out[2]) * k);
        }
    }
}

double Canvas::text(std::string_view utf8, double x, double y, double pixelSize, Color c,
                    double alpha, double maxWidth, double align) {
    int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    platform::render::Image line = platform::render::rasterizeText(utf8, size);
    if (maxWidth > 0 && line.width > maxWidth) {
        // Scales the size by the overshoot and truncates: 30 at width 300 with a limit of 200
        // becomes 20. The line is rasterised again but not measured against the limit a second
        // time.
        size = std::max(1, static_cast<int>(size * maxWidth / line.width));
        line = platform::render::rasterizeText(utf8, size);
    }
    if (line.empty()) return 0;
    // Whole-pixel positions at the original size make draw() map texels one to one, which keeps
    // the glyphs sharp. The colour goes in as a tint, so the rasterised line acts as a mask.
    draw(line, std::round(x - line.width * align), std::round(y - line.height / 2.0), line.width,
         line.height, alpha, &c);
    return line.width;
}

double Canvas::shadowedText(std::string_view utf8, double x, double y, double pixelSize, Color c,
                            Color shadow, double maxWidth, double align) {
    // Two rings of eight faint copies, moved down by spread, build up the shadow. For size 50 the
    // rings are 3 and 6 pixels wide; where all sixteen copies overlap, the shadow reaches about 94
    // percent. Each copy rasterises the text again, so this costs 17 text() calls.
    const double spread = std::max(1.0, pixelSize * 0.06);
    for (int ring = 1; ring <= 2; ++ring)
        for (int k = 0; k < 8; ++k) {
            const double a = k * std::numbers::pi / 4;
            text(utf8, x + std::cos(a) * spread * ring, y + spread + std::sin(a) * spread * ring,
                 pixelSize, shadow, 0.16, maxWidth, align);
        }
    return text(utf8, x, y, pixelSize, c, 1.0, maxWidth, align);
}

void Canvas::number(int value, double cx, double cy, double digitHeight, Color c, double alpha) {
    // The sign is dropped, so -7 is drawn as 7; digit() has no minus and needs 0 to 9.
    const std::string text = std::to_string(value < 0 ? -value : value);
    const double advance = digitHeight * 0.62;
    // A digit is 0.5 of the height wide in a step of 0.62, and half of the 0.12 gap is added in
    // front to centre the visible digits. At height 100 a single digit starts at cx - 31 + 6 = cx
    // - 25 and is 50 wide.
    double x = cx - advance * static_cast<double>(text.size()) / 2 + digitHeight * 0.06;
    for (char ch : text) {
        digit(ch - '0', x, cy - digitHeight / 2, digitHeight, c, alpha);
        x += advance;
    }
}

void Canvas::digit(int d, double x, double y, double h, Color c, double alpha) {
    const double w = h * 0.5, t = std::max(1.0, h * 0.13), half = h / 2;
    const std::uint8_t bits = kSegments[d];
    struct Seg {
        double x, y, w, h;
    };
    // The order must match the bits of kSegments: 1 is 0x06, bits 1 and 2, the two on the right.
    // Neighbours overlap at the corners, so their rounded ends leave no gaps.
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

platform::render::Image resized(const platform::render::Image& source, int width, int height) {
    platform::render::Image out;
    out.resize(std::max(width, 0), std::max(height, 0));
    if (source.empty() || out.empty()) return out;
    const double sx = double(source.width) / width, sy = double(source.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Every source pixel whose centre lies in this pixel's footprint (at least one).
            const int x0 = std::min(source.width - 1, static_cast<int>(x * sx));
            const int y0 = std::min(source.height - 1, static_cast<int>(y * sy));
            const int x1 = std::max(x0 + 1, std::min(source.width, static_cast<int>((x + 1) * sx)));
            const int y1 =
                std::max(y0 + 1, std::min(source.height, static_cast<int>((y + 1) * sy)));
            double sum[4] = {0, 0, 0, 0};
            for (int v = y0; v < y1; ++v)
                for (int u = x0; u < x1; ++u) {
                    const std::uint8_t* p =
                        source.rgba.data() + (static_cast<std::size_t>(v) * source.width + u) * 4;
                    const double a = p[3] / 255.0;
                    for (int i = 0; i < 3; ++i)
                        sum[i] += p[i] * a;
                    sum[3] += a;
                }
            std::uint8_t* q = out.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // Alpha is averaged over the whole footprint, but colour over its alpha sum, so
            // transparent pixels do not tint the result: one opaque red pixel among four gives
            // pure red with alpha 64.
            const double n = double(x1 - x0) * (y1 - y0);
            for (int i = 0; i < 3; ++i)
                q[i] = sum[3] > 0 ? toByte(sum[i] / sum[3]) : 0;
            q[3] = toByte(sum[3] / n * 255);
        }
    return out;
}

platform::render::Image cropped(const platform::render::Image& source, int x, int y, int width,
                                int height) {
    platform::render::Image out;
    out.resize(std::max(width, 0), std::max(height, 0));
    for (int row = 0; row < out.height; ++row)
        for (int col = 0; col < out.width; ++col) {
            // Coordinates past the source repeat its edge pixels: 10 columns from x = 95 of a
            // 100-wide source give columns 95 to 99, then 99 five more times. The inner max keeps
            // the bounds in order for an empty source, which the test below skips.
            const int sx = std::clamp(x + col, 0, std::max(source.width - 1, 0));
            const int sy = std::clamp(y + row, 0, std::max(source.height - 1, 0));
            if (source.empty()) continue;
            const std::uint8_t* p =
                source.rgba.data() + (static_cast<std::size_t>(sy) * source.width + sx) * 4;
            std::copy(p, p + 4,
                      out.rgba.data() + (static_cast<std::size_t>(row) * out.width + col) * 4);
        }
    return out;
}

}  // namespace Pallix::Art

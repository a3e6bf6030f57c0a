#include "tools/content/theme_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/content/canvas.h"

namespace Pallix::Content {
namespace {

enum class Motif { Stripes, Waves, Bubbles, Stars, Grid, Rings, Lattice, Confetti };

struct Style {
    Color top, bottom, accent, ink;
    Motif motif;
};

// Themes 1 to 8; themes past 8 cycle through them.
constexpr std::array<Style, 8> kStyles = {{
    {{255, 140, 90}, {170, 40, 110}, {255, 220, 150}, {255, 255, 255}, Motif::Stripes},
    {{40, 150, 210}, {10, 40, 110}, {150, 230, 255}, {255, 255, 255}, Motif::Waves},
    {{250, 170, 210}, {140, 70, 190}, {255, 235, 250}, {255, 255, 255}, Motif::Bubbles},
    {{25, 30, 80}, {5, 5, 25}, {255, 215, 110}, {255, 240, 200}, Motif::Stars},
    {{120, 220, 180}, {20, 110, 110}, {230, 255, 240}, {255, 255, 255}, Motif::Grid},
    {{255, 210, 70}, {240, 110, 30}, {255, 250, 200}, {120, 40, 0}, Motif::Rings},
    {{190, 170, 240}, {80, 60, 150}, {240, 230, 255}, {255, 255, 255}, Motif::Lattice},
    {{60, 60, 70}, {20, 20, 25}, {255, 90, 120}, {255, 255, 255}, Motif::Confetti},
}};

const Style& styleOf(int thame) {
    return kStyles[static_cast<std::size_t>((std::max(thame, 1) - 1) % 8)];
}

// SplitMix64: a fixed generator, so the art does not depend on the standard library's.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    double next() {  // in [0, 1)
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) / 9007199254740992.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint64_t state_;
};

// The motif over the whole canvas; `scale` is a typical feature size in pixels.
void drawMotif(Canvas& canvas, const Style& style, Random& rnd, double scale, double alpha) {
    const double w = canvas.width(), h = canvas.height();
    const Color accent = style.accent;
    switch (style.motif) {
        case Motif::Stripes:
            canvas.stripes(scale, 0.35, rnd.range(0.5, 1.1), accent, alpha);
            canvas.stripes(scale * 2.7, 0.12, rnd.range(0.5, 1.1), accent, alpha * 0.6);
            break;
        case Motif::Waves:
            canvas.waves(rnd.range(0, scale), scale * 0.8, scale * 0.25, scale * rnd.range(2, 4),
                         rnd.range(0, 6.28), std::max(1.0, scale * 0.12), accent, alpha);
            break;
        case Motif::Bubbles:
            for (int i = 0; i < 40; ++i)
                canvas.fillCircle(rnd.range(0, w), rnd.range(0, h), scale * rnd.range(0.2, 1.0),
                                  accent, alpha * rnd.range(0.3, 1.0));
            break;
        case Motif::Stars:
            for (int i = 0; i < 90; ++i)
                canvas.fillCircle(rnd.range(0, w), rnd.range(0, h), std::max(0.6, scale * 0.03),
                                  style.ink, alpha * rnd.range(0.4, 1.0));
            for (int i = 0; i < 9; ++i)
                canvas.fillStar(rnd.range(0, w), rnd.range(0, h), scale * rnd.range(0.25, 0.7),
                                rnd.range(0, 1.26), accent, alpha * rnd.range(0.6, 1.0));
            break;
        case Motif::Grid: {
            const double step = scale * 0.9, line = std::max(1.0, scale * 0.06);
            const double ox = rnd.range(0, step), oy = rnd.range(0, step);
            for (double x = ox - step; x < w; x += step)
                canvas.fillRect(x, 0, line, h, accent, alpha);
            for (double y = oy - step; y < h; y += step)
                canvas.fillRect(0, y, w, line, accent, alpha);
            for (int i = 0; i < 12; ++i) {
                const double x = ox + step * std::floor(rnd.range(0, w / step));
                const double y = oy + step * std::floor(rnd.range(0, h / step));
                canvas.fillRect(x + line, y + line, step - line, step - line, accent, alpha * 0.8);
            }
            break;
        }
        case Motif::Rings: {
            const double cx = rnd.range(0, w), cy = rnd.range(0, h);
            for (double r = scale * 0.3; r < std::max(w, h) * 1.5; r += scale * 0.7)
                canvas.ring(cx, cy, r, std::max(1.0, scale * 0.18), accent, alpha);
            break;
        }
        case Motif::Lattice:
            canvas.stripes(scale, 0.18, std::numbers::pi / 4, accent, alpha);
            canvas.stripes(scale, 0.18, 3 * std::numbers::pi / 4, accent, alpha);
            break;
        case Motif::Confetti: {
            const std::array<Color, 4> colors = {accent, Color{90, 220, 255}, Color{255, 220, 80},
                                                 Color{130, 255, 140}};
            for (int i = 0; i < 70; ++i) {
                const double s = scale * rnd.range(0.12, 0.35);
                canvas.fillRoundRect(rnd.range(0, w), rnd.range(0, h), s, s * 0.5, s * 0.2,
                                     colors[static_cast<std::size_t>(i) % colors.size()], alpha);
            }
            break;
        }
    }
}

std::uint64_t seedOf(int thame, int item, int role) {
    return static_cast<std::uint64_t>(thame) * 1000003u + static_cast<std::uint64_t>(item) * 101u +
           static_cast<std::uint64_t>(role);
}

// A number with a soft shadow, legible over any part of the motif.
void label(Canvas& canvas, const Style& style, int n, double cx, double cy, double height,
           double alpha = 1.0) {
    const double offset = std::max(1.0, height * 0.04);
    canvas.number(n, cx + offset, cy + offset, height, style.bottom, 0.5 * alpha);
    canvas.number(n, cx, cy, height, style.ink, alpha);
}

Canvas background(const Style& style, Size size, double shade) {
    Canvas canvas(size.width, size.height);
    canvas.verticalGradient(mix(style.top, style.bottom, shade), style.bottom);
    return canvas;
}

}  // namespace

platform::render::Image drawWallpaper(int thame, int card, Size size) {
    const Style& style = styleOf(thame);
    Random rnd(seedOf(thame, card, 1));
    Canvas canvas = background(style, size, (card % 5) * 0.12);
    const double unit = std::min(size.width, size.height);
    drawMotif(canvas, style, rnd, unit * rnd.range(0.12, 0.22), 0.35);
    // A frosted plate with the card number in the lower third.
    const double plateW = size.width * 0.56, plateH = size.height * 0.2;
    const double plateX = (size.width - plateW) / 2, plateY = size.height * 0.66;
    canvas.fillRoundRect(plateX, plateY, plateW, plateH, plateH * 0.25, style.bottom, 0.45);
    label(canvas, style, card, size.width / 2.0, plateY + plateH / 2, plateH * 0.62);
    label(canvas, style, thame, size.width * 0.12, size.height * 0.06, size.height * 0.04, 0.8);
    return canvas.take();
}

platform::render::Image drawButton(int thame, int card, Size size) {
    const Style& style = styleOf(thame);
    Random rnd(seedOf(thame, card, 2));
    Canvas canvas = background(style, size, 0.0);
    const double unit = std::min(size.width, size.height);
    drawMotif(canvas, style, rnd, unit * 0.3, 0.35);
    canvas.fillCircle(size.width / 2.0, size.height / 2.0, unit * 0.34, style.bottom, 0.55);
    label(canvas, style, card, size.width / 2.0, size.height / 2.0, unit * 0.36);
    return canvas.take();
}

platform::render::Image drawBackground(int thame, Size size) {
    const Style& style = styleOf(thame);
    Random rnd(seedOf(thame, 0, 3));
    Canvas canvas = background(style, size, 0.6);
    drawMotif(canvas, style, rnd, std::min(size.width, size.height) * 0.25, 0.15);
    return canvas.take();
}

platform::render::Image drawBanner(int thame, Size size) {
    const Style& style = styleOf(thame);
    Random rnd(seedOf(thame, 0, 4));
    Canvas canvas = background(style, size, 0.0);
    drawMotif(canvas, style, rnd, size.height * 0.4, 0.4);
    const double plate = size.height * 0.7;
    canvas.fillRoundRect(size.width * 0.06, (size.height - plate) / 2, plate * 1.3, plate,
                         plate * 0.2, style.bottom, 0.55);
    label(canvas, style, thame, size.width * 0.06 + plate * 0.65, size.height / 2.0, plate * 0.7);
    return canvas.take();
}

platform::render::Image drawHeader(int thame, Size size) {
    const Style& style = styleOf(thame);
    Random rnd(seedOf(thame, 0, 5));
    Canvas canvas(size.width, size.height);
    canvas.verticalGradient(style.bottom, style.top);
    drawMotif(canvas, style, rnd, size.height * 0.35, 0.3);
    canvas.fillRect(0, size.height * 0.86, size.width, size.height * 0.14, style.accent, 0.9);
    label(canvas, style, thame, size.width / 2.0, size.height * 0.43, size.height * 0.55);
    return canvas.take();
}

platform::render::Image drawBannerNode(Size size) {
    Canvas canvas(size.width, size.height);
    canvas.verticalGradient({90, 90, 100}, {40, 40, 50});
    return canvas.take();
}

}  // namespace Pallix::Content

#pragma once
// Drawing on an RGBA picture in plain double arithmetic with no state outside the canvas: the
// same calls give the same pixels on every run, so bundles built from them hash the same.
// Shapes are antialiased over about one pixel. A canvas is opaque (drawn over a backdrop) or
// transparent (drawn over nothing, for pieces laid over other pictures); blending composites
// straight alpha in both.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/render/image.h"

namespace Pallix::Art {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
};

// 0xRRGGBB.
constexpr Color rgb(std::uint32_t hex) {
    return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
            static_cast<std::uint8_t>(hex)};
}

// Mixes a and b: t 0 gives a, 1 gives b.
Color mix(Color a, Color b, double t);

// How a shape's colour meets what is beneath: Normal paints over it, Screen and Add lighten it
// (light, glows, sparkles), Multiply darkens it (shade).
enum class Blend { Normal, Screen, Add, Multiply };

struct GradientStop {
    double at;  // 0..1 along the gradient
    Color color;
};

struct Point {
    double x = 0, y = 0;
};

// SplitMix64: a fixed generator, so the art does not depend on the standard library's.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    double next();  // in [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return static_cast<int>(next() * n); }

  private:
    std::uint64_t state_;
};

// Smooth value noise in about [0, 1]: `octaves` layers, each twice as fine and half as strong.
double fractalNoise(double x, double y, std::uint64_t seed, int octaves);

class Canvas {
  public:
    Canvas(int width, int height, bool transparent = false);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const platform::render::Image& image() const { return image_; }
    platform::render::Image take() { return std::move(image_); }

    // Opaque gradients over the whole canvas: top to bottom, or through stops along the
    // direction `angle` (radians, 0 left to right, pi/2 top to bottom).
    void verticalGradient(Color top, Color bottom);
    void gradient(std::span<const GradientStop> stops, double angle);
    // A horizontal band that fades from alpha0 at y0 to alpha1 at y1 (haze, fog, shade).
    void fadeBand(double y0, double y1, Color c, double alpha0, double alpha1,
                  Blend blend = Blend::Normal);

    void fillRect(double x, double y, double w, double h, Color c, double alpha = 1.0,
                  Blend blend = Blend::Normal);
    void fillRoundRect(double x, double y, double w, double h, double radius, Color c,
                       double alpha = 1.0, Blend blend = Blend::Normal);
    // A rounded rectangle's outline of `thickness` pixels inside its edge.
    void strokeRoundRect(double x, double y, double w, double h, double radius, double thickness,
                         Color c, double alpha = 1.0);
    void fillCircle(double cx, double cy, double r, Color c, double alpha = 1.0,
                    Blend blend = Blend::Normal);
    void ring(double cx, double cy, double r, double thickness, Color c, double alpha = 1.0);
    void fillEllipse(double cx, double cy, double rx, double ry, double angle, Color c,
                     double alpha = 1.0, Blend blend = Blend::Normal);
    void fillStar(double cx, double cy, double r, double rotation, Color c, double alpha = 1.0,
                  int points = 5, double innerRatio = 0.42, Blend blend = Blend::Normal);
    // A disc whose edge fades over `softness` pixels (bokeh, clouds, soft light).
    void softCircle(double cx, double cy, double r, double softness, Color c, double alpha,
                    Blend blend = Blend::Normal);
    // Light falling off from the centre to nothing at radius r.
    void glow(double cx, double cy, double r, Color c, double alpha, Blend blend = Blend::Screen);
    // Rays from (cx, cy): `count` wedges of `width` radians each, fading out with distance.
    void rays(double cx, double cy, double length, int count, double width, double rotation,
              Color c, double alpha, Blend blend = Blend::Screen);
    // A simple polygon (even-odd), antialiased at its edges.
    void fillPolygon(std::span<const Point> points, Color c, double alpha = 1.0,
                     Blend blend = Blend::Normal);
    // Everything below the curve y = edge(x) down to the bottom: hills, waves, skylines. The
    // colour runs from `top` at the curve's highest point to `bottom` at the canvas bottom.
    void fillBelow(const std::function<double(double)>& edge, Color top, Color bottom,
                   double alpha = 1.0);
    // A diagonal band pattern: bands of `period` pixels across the canvas, the first `duty`
    // part of each painted.
    void stripes(double period, double duty, double angle, Color c, double alpha);
    // Horizontal sine bands starting at y0, each `spacing` apart.
    void waves(double y0, double spacing, double amplitude, double wavelength, double phase,
               double thickness, Color c, double alpha);
    // Fractal noise of feature size `scale` between colours a and b, over what is there.
    void noiseField(double scale, std::uint64_t seed, int octaves, Color a, Color b, double alpha,
                    Blend blend = Blend::Normal);
    // Fine film grain of +-amount (0..1) per pixel; it keeps flat areas from banding.
    void grain(double amount, std::uint64_t seed);
    // Keeps only what lies inside `mask` (same size): each pixel's alpha times the mask's.
    void clipTo(const platform::render::Image& mask);
    // Darkens the corners towards `strength` (0..1).
    void vignette(double strength);

    // `picture` with its top-left corner at (x, y) scaled to w x h (bilinear), its alpha times
    // `alpha`; with `tint` its colour is replaced by the tint (text and masks).
    void draw(const platform::render::Image& picture, double x, double y, double w, double h,
              double alpha = 1.0, const Color* tint = nullptr, Blend blend = Blend::Normal);
    // One line of text in the system font, shrunk to fit `maxWidth` (0: any width), its
    // vertical middle at y; `align` places x: 0 at its left edge, 0.5 its middle, 1 its right
    // edge. Returns the width drawn.
    double text(std::string_view utf8, double x, double y, double pixelSize, Color c,
                double alpha = 1.0, double maxWidth = 0, double align = 0.5);
    // The same text with a soft dark shadow beneath it, legible over any picture.
    double shadowedText(std::string_view utf8, double x, double y, double pixelSize, Color c,
                        Color shadow, double maxWidth = 0, double align = 0.5);
    // The decimal digits of `number` in seven-segment style, centred on (cx, cy).
    void number(int number, double cx, double cy, double digitHeight, Color c, double alpha = 1.0);

    void blend(int x, int y, Color c, double alpha, Blend mode = Blend::Normal);

  private:
    void digit(int d, double x, double y, double h, Color c, double alpha);
    // draw() of an opaque picture at twice its size, whole, over an opaque canvas: the same
    // pixels in integers (its weights are sixteenths). False, drawing nothing, in any other case.
    bool drawDoubled(const platform::render::Image& picture, double x, double y, double w, double h,
                     double alpha, const Color* tint, Blend mode);
    // Calls shade(px, py) -> coverage for every pixel of the clipped box.
    template <typename Shade>
    void forBox(double x0, double y0, double x1, double y1, Color c, double alpha, Blend mode,
                Shade shade);

    platform::render::Image image_;
    bool transparent_;
};

// Pictures made from pictures: a box-filtered downscale (icons from wallpapers) and a crop.
platform::render::Image resized(const platform::render::Image& source, int width, int height);
platform::render::Image cropped(const platform::render::Image& source, int x, int y, int width,
                                int height);

}  // namespace Pallix::Art

#pragma once
// Drawing on an RGBA image with plain integer-free maths kept deterministic: the same calls give
// the same pixels on every run, so the bundles built from them hash the same.

#include <cstdint>

#include "platform/render/image.h"

namespace Pallix::Content {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Mixes a and b: t 0 gives a, 1 gives b.
Color mix(Color a, Color b, double t);

class Canvas {
  public:
    Canvas(int width, int height);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const platform::render::Image& image() const { return image_; }
    platform::render::Image take() { return std::move(image_); }

    // Opaque vertical gradient over the whole canvas.
    void verticalGradient(Color top, Color bottom);
    // Shapes blend over what is there with `alpha` in 0..1; edges are softened over one pixel.
    void fillRect(double x, double y, double w, double h, Color c, double alpha = 1.0);
    void fillRoundRect(double x, double y, double w, double h, double radius, Color c,
                       double alpha = 1.0);
    void fillCircle(double cx, double cy, double r, Color c, double alpha = 1.0);
    void ring(double cx, double cy, double r, double thickness, Color c, double alpha = 1.0);
    void fillStar(double cx, double cy, double r, double rotation, Color c, double alpha = 1.0);
    // A diagonal band pattern: bands of `period` pixels across the canvas, the first
    // `duty` part of each painted.
    void stripes(double period, double duty, double angle, Color c, double alpha);
    // Horizontal sine bands starting at y0, each `spacing` apart.
    void waves(double y0, double spacing, double amplitude, double wavelength, double phase,
               double thickness, Color c, double alpha);
    // The decimal digits of `number` in seven-segment style, centred on (cx, cy).
    void number(int number, double cx, double cy, double digitHeight, Color c, double alpha = 1.0);

    void blend(int x, int y, Color c, double alpha);

  private:
    void digit(int d, double x, double y, double h, Color c, double alpha);

    platform::render::Image image_;
};

}  // namespace Pallix::Content

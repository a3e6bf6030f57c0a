/*
 * Paints one of eight kinds of procedural picture onto a canvas owned by the caller, picked by the
 * theme's motif. drawScene makes a single Random from the theme and card and hands it by reference
 * through the scene, its landmark and the small helpers, so the sequence of draws is shared state:
 * one extra draw changes whatever is painted after it. The card number chooses the palette by
 * remainder and the subject by integer division, so both vary without a table of cards. Landscapes
 * are painted from far to near because later paint covers earlier paint, and the vignette and
 * grain come last.
 */
#include "tools/content/theme_scenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace Pallix::Content {
namespace {

using Art::Blend;
using Art::Canvas;
using Art::Color;
using Art::GradientStop;
using Art::mix;
using Art::Point;
using Art::Random;
using Art::rgb;

// Angles here are in radians and y grows downwards, so a gradient at kPi / 2 runs from the top of
// the canvas to its bottom.
constexpr double kPi = std::numbers::pi;
const Color kWhite = rgb(0xffffff);
const Color kBlack = rgb(0x000000);

// Gives a card its own seed from two multipliers that share no factor: theme 1, card 1 gives
// 1000003 + 7919 = 1007922, and card 2 gives 1015841. The casts come before the multiplication, so
// the arithmetic is done in 64 bits and a large theme number can't overflow int.
std::uint64_t seedOf(int thame, int card) {
    return static_cast<std::uint64_t>(thame) * 1000003u + static_cast<std::uint64_t>(card) * 7919u;
}

// Five moods per theme, so neighbouring cards never share a palette.
int moodOf(int card) {
    // Card 1 gives 0, card 5 gives 4 and card 6 starts again at 0. The result indexes the
    // five-entry mood tables directly, so card must be at least 1: card 0 would give -1, since the
    // remainder keeps the sign in C++.
    return (card - 1) % 5;
}

// Three colours from the zenith down to the horizon. Besides the gradient, the scenes tint clouds,
// mist and far hills with them, so changing one entry recolours much of the picture.
struct Sky {
    Color top, middle, horizon;
};

// horizonAt is a fraction of the height and must lie between 0 and 1 for the stops to stay in
// order. With 0.7 the middle colour sits at 0.385 and the horizon colour at 0.7. The last stop
// repeats the horizon colour, so the part below is flat and gives an even ground for mist and
// hills.
void skyGradient(Canvas& c, const Sky& sky, double horizonAt) {
    const GradientStop stops[] = {
        {0, sky.top}, {horizonAt * 0.55, sky.middle}, {horizonAt, sky.horizon}, {1, sky.horizon}};
    c.gradient(stops, kPi / 2);
}

// A cumulus: many overlapping soft discs in a dome with a flat base, shaded beneath and lit on
// top; the wide soft edges keep single discs from showing.
void cloud(Canvas& c, Random& rnd, double cx, double cy, double size, Color lit, Color shade,
           double alpha) {
    // The disc list is built first and painted in two passes afterwards. t is the position across
    // the cloud from -1 to 1: for size 100 a disc in the middle has a radius of 15.4 to 28.6 and
    // one at the rim 7 to 13. The lift is scaled by 1 - t * t, which is 0 at both ends, so the rim
    // discs stay on cy and form the flat base while the middle rises by up to 0.3 of the size.
    const int puffs = 9 + rnd.below(6);
    std::vector<std::array<double, 3>> discs;
    for (int i = 0; i < puffs; ++i) {
        const double t = rnd.range(-1, 1);
        const double r = size * rnd.range(0.14, 0.26) * (1.1 - std::abs(t) * 0.6);
        discs.push_back({cx + t * size * 0.9, cy - (1 - t * t) * size * rnd.range(0.05, 0.3), r});
    }
    // The shade of the whole cloud goes down before any lit disc. In a single loop the shadow of a
    // later disc would land on the lit top of an earlier one and the puffs would show one by one.
    // Shade sits 0.35 of a radius low, light 0.1 up and to the left.
    for (const auto& d : discs)
        c.softCircle(d[0], d[1] + d[2] * 0.35, d[2] * 1.05, d[2] * 0.9, shade, alpha * 0.55);
    for (const auto& d : discs)
        c.softCircle(d[0] - d[2] * 0.1, d[1] - d[2] * 0.1, d[2] * 0.8, d[2] * 0.8, lit,
                     alpha * 0.8);
}

// Mist from nothing at y0 to `alpha` at y1, holding that down to the bottom, so that the layer
// drawn next sits in it without a seam.
void mist(Canvas& c, double y0, double y1, Color color, double alpha) {
    // y0 must be above y1. The band ends at exactly the opacity with which the rectangle starts,
    // so the join at y1 doesn't show. The extra unit of height carries the rectangle past the
    // bottom edge when y1 is fractional.
    c.fadeBand(y0, y1, color, 0.0, alpha);
    c.fillRect(0, y1, c.width(), c.height() - y1 + 1, color, alpha);
}

// Rolling hills: a sum of sines around `base` (a fraction of the height).
void hills(Canvas& c, Random& rnd, double base, double height, Color top, Color bottom) {
    // The two sines weigh 0.3 and 0.2 around 0.5, so the bracket stays between 0 and 1 and the
    // ridge between base - height and base. For base 0.8 and height 0.06 on 960 rows the crest
    // lies between rows 710.4 and 768. The second sine runs 2.7 times faster, which keeps the line
    // from looking periodic. A base above 1 lets the valleys drop below the picture.
    const double w = c.width(), h = c.height();
    const double p1 = rnd.range(0, 6.3), p2 = rnd.range(0, 6.3), f1 = rnd.range(1.2, 2.2);
    // The lambda holds references to locals of this function, so it may be used only while
    // fillBelow is running.
    c.fillBelow(
        [&](double x) {
            const double u = x / w;
            return h * base - h * height *
                                  (0.6 * std::sin(u * kPi * f1 + p1) * 0.5 + 0.5 +
                                   0.4 * std::sin(u * kPi * f1 * 2.7 + p2) * 0.5);
        },
        top, bottom);
}

// maxY is in pixels, not a fraction, and callers pass a share of h to keep stars out of the
// ground. Whatever is drawn later covers them, so stars belong directly after the sky gradient.
void stars(Canvas& c, Random& rnd, int count, double maxY, double size, double alpha) {
    const double w = c.width();
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(0, w), y = rnd.range(0, maxY);
        const double r = size * rnd.range(0.3, 1.0);
        c.fillCircle(x, y, r, kWhite, alpha * rnd.range(0.3, 1.0), Blend::Screen);
        // About 6 in 100 stars get a halo and a four-armed sparkle; of the 320 in the space scene
        // that is about 19. The halo and arms scale with the star's own radius, so small stars
        // have small sparkles.
        if (rnd.next() < 0.06) {
            c.glow(x, y, r * 8, rgb(0xbfd8ff), 0.4, Blend::Screen);
            c.rays(x, y, r * 14, 4, 0.05, kPi / 4, kWhite, 0.5, Blend::Screen);
        }
    }
}

// A firework burst of radius r: sparks trailing out, each spoke its own length, drooping.
void firework(Canvas& c, Random& rnd, double fx, double fy, double r, Color col) {
    // u is the working unit of this code: the width a 9:16 picture would have at this height, or
    // the real width if that is smaller. A 540 by 960 canvas gives 540, a 640 by 200 one gives
    // 112.5, so a wide, low canvas gets small details instead of ones taller than itself. The
    // explicit double lets width and the scaled height be compared as one type.
    const double u = std::min<double>(c.width(), c.height() * 0.5625);
    c.glow(fx, fy, r * 1.3, col, 0.3, Blend::Add);
    // Forty spokes stand 2 * pi / 40, about 0.157 radians, apart. The jitter of 0.05 either way
    // takes at most 0.1 from that gap, so neighbouring spokes can't swap places.
    for (int k = 0; k < 40; ++k) {
        const double a = 2 * kPi * k / 40 + rnd.range(-0.05, 0.05), reach = r * rnd.range(0.7, 1.0);
        // Eight dots make a spoke, growing brighter, larger and whiter outwards: opacity runs from
        // 0.12 to 0.96 and the share of white from 0.1 to 0.8. The droop grows with the square of
        // d, as a falling spark's path does, and reaches 0.128 of u at the tip.
        for (int d = 1; d <= 8; ++d)
            c.fillCircle(fx + std::cos(a) * reach * d / 8,
                         fy + std::sin(a) * reach * d / 8 + u * 0.002 * d * d,
                         u * 0.0012 * (1 + d * 0.4), mix(col, kWhite, d / 10.0), 0.12 * d,
                         Blend::Screen);
    }
}

// A small house of width s standing on `base`, its window at windowX (fraction of s from the
// middle) lit warm, the glow as strong as `glow`.
void litHouse(Canvas& c, double x, double base, double s, Color wall, Color roof, double windowX,
              double glow) {
    // Everything is measured up from base: the wall ends at 0.48 of s, the ridge at 0.9, and the
    // roof overhangs the wall by 0.14 of s on either side. The pane is 0.18 of s wide, so windowX
    // must stay within about 0.41 either way to remain inside the wall.
    c.fillRect(x - s * 0.5, base - s * 0.48, s, s * 0.48, wall);
    const Point gable[] = {
        {x - s * 0.64, base - s * 0.48}, {x, base - s * 0.9}, {x + s * 0.64, base - s * 0.48}};
    c.fillPolygon(gable, roof);
    // The glow comes after wall and roof so that it lights them, and the pane after the glow so
    // that it keeps a crisp edge.
    c.glow(x + windowX * s, base - s * 0.25, s * 0.85, rgb(0xffc870), glow, Blend::Screen);
    c.fillRect(x + windowX * s - s * 0.09, base - s * 0.34, s * 0.18, s * 0.15, rgb(0xffd890));
}

// Must be the last call of a scene: paint added afterwards would lack the darkened corners and the
// grain. Grain follows the vignette so that the corners don't dim it. It works from its own seed
// and takes nothing from the scene's Random.
void finish(Canvas& c, std::uint64_t seed, double vignette) {
    c.vignette(vignette);
    c.grain(0.012, seed);
}

// ---------------------------------------------------------------- skies
// What flies in the sky, by card: only clouds, hot-air balloons, a rainbow, a kite on the
// wind, an airliner drawing its trail, sky lanterns rising.
void skySubject(Canvas& c, int card, Random& rnd, const Sky& sky, double horizon, bool night) {
    // The subject changes after five cards, while the mood changes with each card: cards 1 to 5
    // get clouds only, 6 to 10 balloons, 26 to 30 lanterns, and 31 starts over. With five moods
    // and six subjects a pairing comes back after 30 cards. This is called before the hills are
    // painted, so low parts of a subject disappear behind them.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    switch (((card - 1) / 5) % 6) {
        case 1: {  // hot-air balloons, the nearest largest
            const Color colours[][2] = {{rgb(0xe8503a), rgb(0xf6c84a)},
                                        {rgb(0x3ab0a0), rgb(0xf4f0e0)},
                                        {rgb(0x6a4ac8), rgb(0xf08ab0)}};
            // The radius runs from 0.07 to 0.19 of u, and k also picks the pair of colours, so the
            // table needs a row for each k. The centres sit near 0.25, 0.37 and 0.49 of the height
            // with a jitter of 0.04, which keeps the three at different levels. Even the largest
            // needs margins of only 0.456 of u in total, so the range for x never turns inside
            // out.
            for (int k = 2; k >= 0; --k) {
                const double s = u * (0.07 + 0.06 * k);
                const double x = rnd.range(s * 1.2, w - s * 1.2);  // whole within the picture
                const double y = h * (0.25 + 0.12 * (2 - k)) + rnd.range(-0.04, 0.04) * h;
                const Color a = colours[k][0], b = colours[k][1];
                c.fillEllipse(x, y, s, s * 1.15, 0, a);
                // Three ever narrower ellipses of the same height, 0.75, 0.5 and 0.25 of the
                // radius wide, in the order b, a, b over the full one in a. What stays visible of
                // each reads as curved stripes meeting at top and bottom.
                for (int g = 0; g < 3; ++g)  // the gores, narrower towards the edge
                    c.fillEllipse(x, y, s * (0.75 - 0.25 * g), s * 1.15, 0, g % 2 ? a : b);
                c.fillEllipse(x - s * 0.35, y - s * 0.4, s * 0.35, s * 0.5, 0.4, kWhite, 0.25,
                              Blend::Screen);
                c.fillRect(x - s * 0.16, y + s * 1.35, s * 0.32, s * 0.22, rgb(0x6a4228));
                // The ropes start at 1.05 of s, just inside the envelope that ends at 1.15, and
                // stop at 1.35 where the basket begins, so neither end hangs free.
                for (double side : {-1.0, 1.0})
                    c.fillRect(x + side * s * 0.14 - s * 0.01, y + s * 1.05, s * 0.02, s * 0.3,
                               rgb(0x3a2a20));
            }
            break;
        }
        case 2: {  // a rainbow arching out of the far hills
            // The centre lies 0.05 of the height below the horizon, lower than the deepest valley
            // of the first hills at horizon + 0.04. Full rings can therefore be drawn, and the
            // hills painted later hide their lower halves.
            const double cx = rnd.range(0.3, 0.7) * w, cy = h * (horizon + 0.05), r = u * 0.75;
            const Color bands[] = {rgb(0xff5050), rgb(0xffa040), rgb(0xfff060),
                                   rgb(0x60d070), rgb(0x50a0ff), rgb(0x8060e0)};
            // Each band moves inwards by 0.022 of u but is 0.024 wide, so neighbours overlap
            // slightly and no sky shows between the colours. At night the bow is much fainter.
            for (int k = 0; k < 6; ++k)
                c.ring(cx, cy, r - u * 0.022 * k, u * 0.024, bands[k], night ? 0.12 : 0.3);
            break;
        }
        case 3: {  // a kite on the wind, its tail bowing
            const double x = rnd.range(0.3, 0.7) * w, y = h * rnd.range(0.2, 0.32), s = u * 0.1;
            const Point kite[] = {{x, y - s * 1.3}, {x + s, y}, {x, y + s * 1.6}, {x - s, y}};
            c.fillPolygon(kite, rgb(0xe8503a));
            // The whole kite is painted red first and this right half yellow over it, so both
            // share the outline exactly. The two spars then cover the seam.
            const Point half[] = {{x, y - s * 1.3}, {x + s, y}, {x, y + s * 1.6}};
            c.fillPolygon(half, rgb(0xf6c84a));
            c.fillRect(x - s, y - s * 0.02, 2 * s, s * 0.04, rgb(0x3a2a20), 0.7);
            c.fillRect(x - s * 0.02, y - s * 1.3, s * 0.04, s * 2.9, rgb(0x3a2a20), 0.7);
            // Tail dots hang 0.45 of s apart and swing sideways with a sine. Even steps, k = 2, 4,
            // 6 and 8, also get a bow made of two small ellipses leaning opposite ways.
            for (int k = 1; k <= 8; ++k) {
                const double tx = x + s * 0.6 * std::sin(k * 0.8), ty = y + s * (1.6 + 0.45 * k);
                c.fillCircle(tx, ty, s * 0.03, rgb(0x3a2a20), 0.6);
                if (k % 2 == 0) {
                    c.fillEllipse(tx - s * 0.1, ty, s * 0.1, s * 0.05, 0.5, rgb(0x3ab0a0));
                    c.fillEllipse(tx + s * 0.1, ty, s * 0.1, s * 0.05, -0.5, rgb(0x3ab0a0));
                }
            }
            break;
        }
        case 4: {  // an airliner high up, drawing its trail across the sky
            const double y0 = h * rnd.range(0.12, 0.3), x1 = rnd.range(0.6, 0.85) * w;
            const double y1 = y0 - h * 0.06;
            // t is 0 at the left edge, the oldest part of the trail, and close to 1 at the
            // aircraft. The radius shrinks from 0.022 to about 0.004 of u while the opacity rises
            // from 0.1 to about 0.6, so the old trail looks spread and thin. The aircraft is drawn
            // afterwards on top of its fresh end.
            for (int k = 0; k < 60; ++k) {
                const double t = k / 60.0;
                c.softCircle(x1 * t, y0 + (y1 - y0) * t, u * (0.004 + 0.018 * (1 - t)), u * 0.01,
                             kWhite, 0.5 * t + 0.1);
            }
            const double s = u * 0.045;
            c.fillEllipse(x1 + s * 0.6, y1 - s * 0.05, s * 0.7, s * 0.1, -0.1, rgb(0xf4f4f8));
            const Point wing[] = {{x1 + s * 0.5, y1},
                                  {x1 + s * 0.2, y1 + s * 0.5},
                                  {x1 + s * 0.05, y1 + s * 0.5},
                                  {x1 + s * 0.2, y1}};
            c.fillPolygon(wing, rgb(0xd8dce8));
            break;
        }
        case 5: {  // sky lanterns rising, warm against the evening
            for (int k = 0; k < 16; ++k) {
                // One depth value drives both size and climb, which makes the group look spatial:
                // at depth 0 a lantern is 0.015 of u and rises at most 0.165 of the height, near
                // depth 1 it is about 0.055 and may rise 0.715. Tinting the paper with the horizon
                // colour ties it to the evening light.
                const double depth = rnd.next(), s = u * (0.015 + 0.04 * depth);
                const double x = rnd.range(0.05, 0.95) * w,
                             y = h * (horizon - 0.05 - rnd.range(0.0, 0.55) * (0.3 + depth));
                c.glow(x, y, s * 4, rgb(0xffa040), night ? 0.5 : 0.3, Blend::Add);
                const Point body[] = {{x - s * 0.6, y - s},
                                      {x + s * 0.6, y - s},
                                      {x + s * 0.45, y + s},
                                      {x - s * 0.45, y + s}};
                c.fillPolygon(body, mix(rgb(0xffd890), sky.horizon, 0.2));
            }
            break;
        }
        default:
            break;
    }
}

// Order matters throughout: sky, sun or moon, clouds, birds, subject, then three rows of hills
// from far to near with mist after the first. Moving the subject below the hills would let
// lanterns and the rainbow float in front of the land.
void skyScene(Canvas& c, int card, Random& rnd) {
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    // The tables in these scenes are static, so they are built on the first call and the reference
    // taken to one entry stays valid for the whole scene. They need one entry for each value of
    // moodOf.
    static const Sky moods[5] = {
        {rgb(0x2b4c8c), rgb(0xe79bb0), rgb(0xffd3a1)},  // dawn
        {rgb(0x2366c9), rgb(0x7fb8ee), rgb(0xdaf0ff)},  // clear day
        {rgb(0x3b2f7a), rgb(0xe9805c), rgb(0xffd27a)},  // golden hour
        {rgb(0x150f3d), rgb(0x6e3382), rgb(0xf07a78)},  // dusk
        {rgb(0x040a22), rgb(0x14265a), rgb(0x34508e)},  // night
    };
    const int mood = moodOf(card);
    const Sky& sky = moods[mood];
    const double horizon = rnd.range(0.68, 0.8);
    // The upper limit for the sun follows the horizon. Since the horizon is never above 0.68, the
    // limit is at least 0.56 and the range starting at 0.3 stays valid.
    skyGradient(c, sky, horizon);
    const double sunX = rnd.range(0.2, 0.8) * w, sunY = h * rnd.range(0.3, horizon - 0.12);
    if (mood == 4) {
        stars(c, rnd, 160, h * horizon, u * 0.006, 0.9);
        c.glow(sunX, sunY, u * 0.5, rgb(0x8fb4ff), 0.35);
        c.fillCircle(sunX, sunY, u * 0.06, rgb(0xf4f1e0));
        // A crescent is made by covering the moon: this dark disc is slightly smaller, 0.055
        // against 0.06 of u, and shifted right and a little up, so a bright rim remains on the
        // left. It must follow both the glow and the bright disc.
        c.fillCircle(sunX + u * 0.025, sunY - u * 0.012, u * 0.055, rgb(0x1a2c60), 0.9);
    } else {
        c.glow(sunX, sunY, u * 1.3, sky.horizon, 0.55);
        c.glow(sunX, sunY, u * 0.35, rgb(0xfff4d6), 0.8);
        c.softCircle(sunX, sunY, u * 0.05, u * 0.02, rgb(0xfffbef), 1.0);
    }
    // By day clouds take their light from the horizon and their shade from the upper sky. Night
    // uses fixed blues, because whitening the horizon colour by 0.6 would make clouds that shine
    // in the dark.
    const Color lit = mood == 4 ? rgb(0x50609a) : mix(sky.horizon, kWhite, 0.6);
    const Color shade = mood == 4 ? rgb(0x1c2a5a) : mix(sky.middle, sky.top, 0.35);
    // Far clouds small and pale near the horizon, near ones large and high.
    for (int layer = 0; layer < 3; ++layer) {
        // Layer 0 is the farthest. Its clouds sit at 0.48 to 0.7 of the height around 0.22 of u in
        // size, layer 2 sits at 0.12 to 0.3 around 0.62. Distance also pulls both colours towards
        // the middle of the sky, by 0.4 for the farthest light and 0.1 for the nearest, and lowers
        // the opacity.
        const int count = 1 + rnd.below(3);
        for (int i = 0; i < count; ++i) {
            // The far layer may draw 0.7 while the horizon can be as high as 0.68, so the height
            // is capped at 0.04 above the horizon; otherwise a cloud would be centred in the
            // hills.
            const double y = h * rnd.range(0.12 + 0.18 * (2 - layer), 0.3 + 0.2 * (2 - layer));
            cloud(c, rnd, rnd.range(-0.1, 1.1) * w, std::min(y, h * (horizon - 0.04)),
                  u * (0.22 + 0.2 * layer) * rnd.range(0.7, 1.3),
                  mix(lit, sky.middle, 0.4 - layer * 0.15),
                  mix(shade, sky.middle, 0.5 - layer * 0.2), 0.55 + 0.15 * layer);
        }
    }
    // At night the first test fails and no random number is taken, so night and day cards part
    // ways in the sequence here. Later draws can't be compared between moods.
    if (mood != 4 && rnd.next() < 0.7)
        for (int i = 0; i < 5; ++i) {  // a flight of birds
            const double bx = sunX + rnd.range(-0.25, 0.25) * w,
                         by = sunY + rnd.range(-0.2, 0.05) * h;
            const double s = u * rnd.range(0.012, 0.022);
            // Two raised tips and a shallow notch in the middle make a flat V. The outline is
            // concave, so the points must keep this order.
            const Point wing[] = {
                {bx - s * 2, by - s}, {bx, by}, {bx + s * 2, by - s}, {bx, by + s * 0.5}};
            c.fillPolygon(wing, mix(sky.top, kBlack, 0.5), 0.7);
        }
    skySubject(c, card, rnd, sky, horizon, mood == 4);
    const Color far = mix(sky.middle, sky.horizon, 0.5);
    // The first ridge lies between horizon - 0.02 and horizon + 0.04, right across the end of the
    // sky gradient, and hides it. The next two stand lower and are mixed further towards black, up
    // to 0.8, which puts them in front.
    hills(c, rnd, horizon + 0.04, 0.06, mix(far, sky.top, 0.25), mix(far, sky.top, 0.35));
    mist(c, h * (horizon - 0.02), h * (horizon + 0.06), sky.horizon, 0.3);
    hills(c, rnd, horizon + 0.14, 0.07, mix(sky.top, kBlack, 0.25), mix(sky.top, kBlack, 0.55));
    hills(c, rnd, 1.02, 0.1, mix(sky.top, kBlack, 0.55), mix(sky.top, kBlack, 0.8));
    // Scenes aren't told the theme number, so each passes a constant of its own for the grain. Two
    // themes with the same motif would share the grain for a given card, but not the drawing,
    // whose seed includes the theme.
    finish(c, seedOf(1, card), 0.3);
}

// ---------------------------------------------------------------- sea
void seaSubject(Canvas& c, int card, Random& rnd, double horizon, Color sea, Color deep,
                Color glint, Color skyHorizon);

void seaScene(Canvas& c, int card, Random& rnd) {
    // Sky, sun and clouds come first, then water, island, waves and glitter, and the subject near
    // the end, so that wave crests don't run across a hull or a rock. A beach, when there is one,
    // covers the lowest tenth or so of all that.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    struct Mood {
        Sky sky;
        Color sea, deep, glint;
        bool moon;
    };
    static const Mood moods[5] = {
        {{rgb(0x2a2a6e), rgb(0xef8a6a), rgb(0xffd08a)},
         rgb(0x3a4a8a),
         rgb(0x0c1a3e),
         rgb(0xffd9a0),
         false},
        {{rgb(0x1e78c8), rgb(0x79c5ee), rgb(0xe6f8ff)},
         rgb(0x1aa0b8),
         rgb(0x05446a),
         rgb(0xffffff),
         false},
        {{rgb(0x020617), rgb(0x0f2250), rgb(0x2c4a84)},
         rgb(0x142c5a),
         rgb(0x020816),
         rgb(0xdfe8ff),
         true},
        {{rgb(0x7a86c8), rgb(0xf1b5c6), rgb(0xfde3d0)},
         rgb(0x7aa0c8),
         rgb(0x2a3e6e),
         rgb(0xfff0e0),
         false},
        {{rgb(0x23414a), rgb(0x5f8a8a), rgb(0xb8d4c8)},
         rgb(0x2e6a6a),
         rgb(0x0a2a30),
         rgb(0xe8fff8),
         false},
    };
    const Mood& m = moods[moodOf(card)];
    const double horizon = rnd.range(0.48, 0.6);
    skyGradient(c, m.sky, horizon);
    // The sun is placed relative to the horizon, 0.06 to 0.22 of the height above it, so it stays
    // clear of the water whatever horizon was drawn. sunX is used again below to lay its
    // reflection.
    const double sunX = rnd.range(0.25, 0.75) * w, sunY = h * (horizon - rnd.range(0.06, 0.22));
    if (m.moon) {
        stars(c, rnd, 140, h * horizon, u * 0.006, 0.9);
        c.glow(sunX, sunY, u * 0.6, rgb(0x9fb8ff), 0.4);
        c.fillCircle(sunX, sunY, u * 0.07, rgb(0xf6f3e4));
    } else {
        c.glow(sunX, sunY, u * 1.4, m.sky.horizon, 0.6);
        c.softCircle(sunX, sunY, u * 0.07, u * 0.025, rgb(0xfffbef), 1.0);
    }
    for (int i = 0; i < 4; ++i)
        cloud(c, rnd, rnd.range(0, 1) * w, h * rnd.range(0.08, horizon - 0.1),
              u * rnd.range(0.25, 0.5), mix(m.sky.horizon, kWhite, 0.4),
              mix(m.sky.middle, m.sky.top, 0.4), 0.45);
    // The sea: lighter at the horizon, deep in front.
    const GradientStop seaStops[] = {{0, mix(m.sea, m.sky.horizon, 0.35)}, {1, m.deep}};
    // A gradient fills a whole canvas, so the water gets one of its own and is drawn into place
    // under the horizon. With 960 rows and a horizon of 0.5 it has 481 rows; the extra one covers
    // the rounding at the bottom edge. At least one row is kept, so a very low canvas still gives
    // a valid size.
    Canvas sea(static_cast<int>(w), std::max(1, static_cast<int>(h * (1 - horizon)) + 1));
    sea.gradient(seaStops, kPi / 2);
    c.draw(sea.image(), 0, h * horizon, w, h * (1 - horizon) + 1);
    if (rnd.next() < 0.6) {  // a distant island on the horizon
        // The ellipse is centred on the horizon line, so half of it stands up as land and half
        // lies on the water like a reflection. Drawing it before the crests lets waves pass over
        // that lower half.
        const double ix = rnd.range(0.1, 0.9) * w, iw = u * rnd.range(0.3, 0.6);
        c.fillEllipse(ix, h * horizon, iw, u * 0.04, 0, mix(m.deep, m.sky.horizon, 0.45), 0.9);
    }
    // Wave crests, larger and further apart towards the viewer.
    for (int i = 0; i < 240; ++i) {
        // The power pushes t towards 0: a draw of 0.5 becomes 0.33. More crests thus gather near
        // the horizon, where perspective packs them, while length, thickness and opacity grow with
        // t. A floor of 0.6 pixels keeps the distant ones from vanishing.
        const double t = std::pow(rnd.next(), 1.6);
        const double y = h * (horizon + (1 - horizon) * t) + 1;
        const double len = u * (0.01 + 0.12 * t) * rnd.range(0.5, 1.5);
        c.fillEllipse(rnd.range(-0.05, 1.05) * w, y, len, std::max(0.6, u * 0.004 * (1 + 3 * t)), 0,
                      mix(m.sea, kWhite, 0.35), 0.25 + 0.3 * t);
    }
    // The sun's path on the water.
    for (int i = 0; i < 160; ++i) {
        const double t = rnd.next();
        const double y = h * (horizon + (1 - horizon) * t * t) + 1;
        // Depth and spread both use t squared, so the path opens as it comes nearer: t = 0.5 lies
        // a quarter of the way down, with a half width of about 0.13 of u, and t near 1 reaches
        // 0.39. Multiplying the sideways offset by a second random number gathers the glints
        // around the middle.
        const double spread = u * (0.04 + 0.35 * t * t);
        const double x = sunX + rnd.range(-1, 1) * spread * rnd.next();
        c.fillEllipse(x, y, u * (0.01 + 0.05 * t), std::max(0.6, u * 0.003 * (1 + 2 * t)), 0,
                      m.glint, 0.6 * (1 - 0.5 * t), Blend::Screen);
    }
    // A light haze laid over both sides of the horizon softens the hard line where the water
    // canvas meets the sky.
    c.fadeBand(h * (horizon - 0.015), h * (horizon + 0.03), m.sky.horizon, 0.0, 0.3, Blend::Screen);
    seaSubject(c, card, rnd, horizon, m.sea, m.deep, m.glint, m.sky.horizon);
    // This must stay the same expression as the switch in seaSubject, because the beach is left
    // out by its case numbers. Card 3 has subject 0 and gets a beach; card 12 has subject 2, the
    // lighthouse, and card 27 has subject 5, the jetty, so neither does.
    const int subject = ((card - 1) / 5) % 6;  // no beach before the headland or the jetty
    if (card % 3 == 0 && subject != 2 && subject != 5) {  // a shore with foam in front
        const double p = rnd.range(0, 6.3);
        c.fillBelow([&](double x) { return h * 0.9 + u * 0.05 * std::sin(x / w * kPi * 1.5 + p); },
                    rgb(0xe9d6b0), rgb(0xb89a70), 0.95);
        // The same sine and phase as the sand, moved up by 0.015 of h and 0.01 of u, about 20
        // pixels at 540 by 960. The two edges run parallel and leave a strip of foam of even
        // width. The layer is thin, so the sand below it shows through.
        c.fillBelow(
            [&](double x) {
                return h * 0.885 + u * 0.05 * std::sin(x / w * kPi * 1.5 + p) - u * 0.01;
            },
            kWhite, mix(kWhite, m.sea, 0.3), 0.35);
    }
    finish(c, seedOf(2, card), 0.35);
}

// What stands on the sea, by card: open water, a sailboat, a lighthouse on its headland, sea
// stacks in the surf, a flock of gulls, a jetty running out from the shore.
void seaSubject(Canvas& c, int card, Random& rnd, double horizon, Color sea, Color deep,
                Color glint, Color skyHorizon) {
    // Subjects are placed by a share of the distance from horizon to bottom edge, horizon + (1 -
    // horizon) * share, so they stay on the water wherever the horizon was drawn. The dark tone
    // comes from the card's own deep water and suits each palette.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    const Color dark = mix(deep, kBlack, 0.35);
    switch (((card - 1) / 5) % 6) {
        case 1: {  // a sailboat, its sails lit by the sky
            const double x = rnd.range(0.25, 0.75) * w, y = h * (horizon + (1 - horizon) * 0.3);
            const double s = u * rnd.range(0.22, 0.3);
            const Point hull[] = {{x - s * 0.55, y - s * 0.1},
                                  {x + s * 0.6, y - s * 0.1},
                                  {x + s * 0.4, y + s * 0.05},
                                  {x - s * 0.4, y + s * 0.05}};
            // Painted before the hull so that the boat sits on its reflection. The mast follows
            // the hull, and each sail keeps 0.03 of s from the mast's middle, which leaves the
            // mast visible between them.
            c.fillEllipse(x, y + s * 0.12, s * 0.7, s * 0.05, 0, dark, 0.35);  // reflection
            c.fillPolygon(hull, dark);
            c.fillRect(x - s * 0.015, y - s * 1.15, s * 0.03, s * 1.05, dark);
            const Color sail = mix(kWhite, skyHorizon, 0.35);
            const Point main[] = {{x + s * 0.03, y - s * 1.1},
                                  {x + s * 0.03, y - s * 0.16},
                                  {x + s * 0.55, y - s * 0.16}};
            const Point jib[] = {{x - s * 0.03, y - s * 0.95},
                                 {x - s * 0.03, y - s * 0.18},
                                 {x - s * 0.45, y - s * 0.18}};
            c.fillPolygon(main, sail);
            c.fillPolygon(jib, mix(sail, deep, 0.2));
            break;
        }
        case 2: {  // a lighthouse on a rocky headland
            const bool left = card % 2 == 0;
            // One set of offsets serves both sides: edge is the border the headland grows from and
            // dir points from there to the open sea. Even cards put it on the left, odd ones on
            // the right.
            const double edge = left ? 0 : w, dir = left ? 1 : -1;
            const double top = h * (horizon - 0.06);
            std::vector<Point> cliff = {{edge, h}, {edge, top}};
            // The drop grows with k squared, from 0.006 of h at the first point to 0.216 at the
            // sixth, so the rock is flat under the tower and steep at the sea. The jitter only
            // lowers points. The outline starts and ends on the bottom edge, which closes it along
            // the picture's border.
            for (int k = 1; k <= 6; ++k)
                cliff.push_back({edge + dir * w * 0.07 * k,
                                 top + h * 0.012 * k * k * 0.5 + rnd.range(0, u * 0.02)});
            cliff.push_back({edge + dir * w * 0.48, h});
            c.fillPolygon(cliff, dark);
            // Its foot sunk into the rock, so that it stands on the cliff.
            const double tx = edge + dir * w * 0.12, tb = top + h * 0.04, th = u * 0.34;
            const Point tower[] = {{tx - u * 0.045, tb},
                                   {tx - u * 0.028, tb - th},
                                   {tx + u * 0.028, tb - th},
                                   {tx + u * 0.045, tb}};
            c.fillPolygon(tower, rgb(0xf4efe6));
            const Point shaded[] = {{tx, tb},
                                    {tx, tb - th},
                                    {tx + dir * u * 0.028, tb - th},
                                    {tx + dir * u * 0.045, tb}};
            c.fillPolygon(shaded, deep, 0.25);
            for (int band = 0; band < 3; ++band) {
                const double y0 = tb - th * (0.15 + band * 0.3), y1 = y0 - th * 0.12;
                // The stripes follow the taper: the half width falls from 0.045 of u at the foot
                // to 0.028 at the top, the same numbers as in the tower outline. The lowest stripe
                // starts 0.15 of the way up and gets about 0.0425. If the tower changes, this line
                // must change with it.
                const double half = u * (0.045 - 0.017 * (tb - y0) / th);
                c.fillRect(tx - half, y1, 2 * half, y0 - y1, rgb(0xc8402a));
            }
            c.fillRect(tx - u * 0.035, tb - th - u * 0.05, u * 0.07, u * 0.05, rgb(0x2a2a38));
            c.glow(tx, tb - th - u * 0.025, u * 0.35, rgb(0xfff0b0), 0.7, Blend::Screen);
            c.fillCircle(tx, tb - th - u * 0.025, u * 0.018, rgb(0xfffbe0));
            break;
        }
        case 3: {  // sea stacks with surf at their feet
            for (int k = 0; k < 3; ++k) {
                // Spacing 0.3 of the width with a jitter of 0.06 keeps the three stacks apart. The
                // foam is painted after each rock, so it covers the straight cut at the bottom.
                const double x = w * (0.2 + 0.3 * k + rnd.range(-0.06, 0.06));
                const double base = h * (horizon + (1 - horizon) * rnd.range(0.2, 0.5));
                const double sh = u * rnd.range(0.12, 0.3), sw = u * rnd.range(0.06, 0.12);
                const Point rock[] = {{x - sw, base},
                                      {x - sw * 0.7, base - sh * 0.7},
                                      {x - sw * 0.3, base - sh},
                                      {x + sw * 0.4, base - sh * 0.92},
                                      {x + sw * 0.8, base - sh * 0.5},
                                      {x + sw, base}};
                c.fillPolygon(rock, mix(dark, skyHorizon, 0.12 * k));
                c.fillEllipse(x, base, sw * 1.4, u * 0.012, 0, mix(sea, kWhite, 0.7), 0.7);
            }
            break;
        }
        case 4: {  // gulls wheeling over the water
            const int count = 5 + rnd.below(5);
            for (int k = 0; k < count; ++k) {
                const double x = rnd.range(0.1, 0.9) * w, y = h * rnd.range(0.12, horizon - 0.08);
                // A gull is two thin ellipses leaning opposite ways from the middle. The tilt is
                // added to both angles, so the bird banks as a whole and keeps its wing shape.
                const double s = u * rnd.range(0.02, 0.045), tilt = rnd.range(-0.2, 0.2);
                c.fillEllipse(x - s * 0.5, y, s * 0.55, s * 0.09, 0.35 + tilt, dark, 0.85);
                c.fillEllipse(x + s * 0.5, y, s * 0.55, s * 0.09, -0.35 + tilt, dark, 0.85);
            }
            break;
        }
        case 5: {  // a wooden jetty running out to sea
            const double x0 = rnd.range(0.3, 0.7) * w, y0 = h * (horizon + (1 - horizon) * 0.35);
            const Point deck[] = {
                {x0 - u * 0.02, y0}, {x0 + u * 0.02, y0}, {x0 + u * 0.2, h}, {x0 - u * 0.2, h}};
            c.fillPolygon(deck, mix(rgb(0x5a3a22), deep, 0.35));
            for (int k = 0; k < 7; ++k) {
                // Squaring t packs the posts together in the distance. Position and half width use
                // the same t squared, so posts stay on the slanting deck edge: k = 3 gives t =
                // 0.5, a quarter of the way down, and a half width of 0.065 of u. The last post
                // starts on the bottom edge.
                const double t = k / 6.0, y = y0 + (h - y0) * t * t;
                const double half = u * (0.02 + 0.18 * t * t);
                for (double side : {-1.0, 1.0})
                    c.fillRect(x0 + side * half - u * 0.006, y, u * 0.012, u * (0.02 + 0.08 * t),
                               dark);
            }
            c.glow(x0, y0 - u * 0.02, u * 0.08, glint, 0.6, Blend::Screen);
            break;
        }
        default:
            break;
    }
}

// ---------------------------------------------------------------- forest
// A line of conifers standing on `base`, with heights around `height` (fractions of h).
void treeLine(Canvas& c, Random& rnd, double base, double height, double width, Color top,
              Color bottom, bool round) {
    // width must be greater than 0, because the loop that plants the trees steps by a multiple of
    // it and would otherwise never end. Planting begins one width outside the left edge and goes
    // on past the right one, so no side of the picture looks cut bare.
    const double w = c.width(), h = c.height();
    struct Tree {
        double x, half, tall;
    };
    std::vector<Tree> trees;
    for (double x = -width; x < w + width; x += width * rnd.range(0.45, 0.9))
        trees.push_back({x, width * rnd.range(0.35, 0.6), h * height * rnd.range(0.6, 1.3)});
    // fillBelow asks for one height per column, and the line is the highest of the trees reaching
    // that column, or the flat base where none does. The whole row thus becomes one silhouette
    // with a single gradient, with no overlaps between trees. The work grows with columns times
    // trees. Inside the lambda top is a height and hides the colour of that name.
    c.fillBelow(
        [&](double x) {
            double top = h * base;
            for (const Tree& t : trees) {
                const double d = std::abs(x - t.x) / t.half;
                // d is the distance from the trunk in half widths. Leaving out 1 and above also
                // keeps the square root below from getting a negative number.
                if (d >= 1) continue;
                // Jagged branches: a saw on the triangle's edge.
                const double saw = 0.06 * std::abs(std::sin((1 - d) * 18 + t.x));
                // For a tree 100 tall at d = 0.5, a round crown reaches 60.6, while a conifer
                // reaches 50 less up to 6 percent for the saw. Adding the tree's position to the
                // saw's phase gives each conifer its own pattern of branches.
                const double shape = round ? 0.7 * std::sqrt(1 - d * d) : (1 - d) * (1 - saw);
                top = std::min(top, h * base - t.tall * shape);
            }
            return top;
        },
        top, bottom);
}

// What the forest holds, by card: nothing but trees, a deer, a cabin with a lit window, a great
// trunk framing the view, glowing mushrooms at the viewer's feet.
void forestSubject(Canvas& c, int card, Random& rnd, Color tree, Color light, bool night) {
    // Five subjects here, not six: cards 1 to 5 have trees only, 21 to 25 toadstools, and 26
    // starts again. The scene calls this after the last row of trees and before the sunbeams, so
    // subjects stand in front of the wood but still in its light.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    const Color dark = mix(tree, kBlack, 0.55);
    switch (((card - 1) / 5) % 5) {
        case 1: {  // a stag at the edge of the wood
            const double x = rnd.range(0.3, 0.7) * w, y = h * 0.93, s = u * 0.32;
            // dir mirrors neck, head and antlers by the card's parity. The body is symmetric and
            // the legs nearly so, so they don't use it.
            const double dir = card % 2 == 0 ? 1 : -1;
            c.fillEllipse(x, y - s * 0.55, s * 0.42, s * 0.2, 0, dark);
            for (double leg : {-0.3, -0.18, 0.2, 0.32})
                c.fillRect(x + leg * s - s * 0.03, y - s * 0.5, s * 0.06, s * 0.5, dark);
            const Point neck[] = {{x + dir * s * 0.25, y - s * 0.7},
                                  {x + dir * s * 0.45, y - s * 1.05},
                                  {x + dir * s * 0.58, y - s * 1.0},
                                  {x + dir * s * 0.42, y - s * 0.55}};
            c.fillPolygon(neck, dark);
            c.fillEllipse(x + dir * s * 0.6, y - s * 1.05, s * 0.13, s * 0.07, dir * 0.4, dark);
            for (double side : {-1.0, 1.0})  // antlers, a few tines each
                for (int k = 0; k < 3; ++k)
                    c.fillEllipse(x + dir * s * (0.5 + 0.05 * side) + side * s * 0.05 * k,
                                  y - s * (1.18 + 0.1 * k), s * 0.02, s * 0.1,
                                  side * (0.3 + 0.2 * k), dark);
            break;
        }
        case 2: {  // a cabin in a clearing
            const double x = rnd.range(0.25, 0.75) * w, base = h * 0.95, s = u * 0.26;
            const Color roof = mix(dark, kBlack, 0.4);
            // The chimney goes first and reaches down to 0.65 of s, below the roof slope, which is
            // at 0.68 to 0.74 there. The roof drawn by litHouse then hides its foot.
            c.fillRect(x + s * 0.25, base - s * 0.95, s * 0.08, s * 0.3, roof);  // chimney
            litHouse(c, x, base, s, dark, roof, -0.15, night ? 0.65 : 0.35);
            for (int k = 0; k < 4; ++k)  // smoke from the chimney
                c.softCircle(x + s * (0.3 + 0.06 * k), base - s * (1.05 + 0.18 * k),
                             s * (0.06 + 0.03 * k), s * 0.05, mix(light, kWhite, 0.5), 0.25);
            break;
        }
        case 3: {  // a great trunk and its bough framing one side
            const bool left = card % 2 == 1;
            const double tx = left ? w * 0.08 : w * 0.92, dir = left ? 1 : -1;
            c.fillRect(tx - u * 0.07, 0, u * 0.14, h, dark);
            // k % 5 selects one of five fixed columns, from 0.05 of u left of the middle to 0.046
            // right, so the streaks stay inside the trunk's half width of 0.07. The height on the
            // trunk is random.
            for (int k = 0; k < 9; ++k)  // bark
                c.fillRect(tx - u * 0.05 + u * 0.012 * (k % 5) * 2, h * rnd.range(0, 0.9),
                           u * 0.006, h * rnd.range(0.05, 0.12), mix(dark, light, 0.12));
            const Point bough[] = {{tx, h * 0.12},
                                   {tx + dir * w * 0.55, h * 0.05},
                                   {tx + dir * w * 0.6, h * 0.07},
                                   {tx, h * 0.18}};
            c.fillPolygon(bough, dark);
            // Sixty overlapping clusters hide the straight edges of bough and trunk. The narrow
            // soft rim keeps them readable as leaves, in contrast to the wide rims used for
            // clouds.
            for (int k = 0; k < 60; ++k)  // the canopy: leaf clusters, lit at their tops
                c.softCircle(tx + dir * w * rnd.range(0.0, 0.75), h * rnd.range(-0.02, 0.16),
                             u * rnd.range(0.05, 0.1), u * 0.01,
                             mix(dark, mix(tree, light, 0.2), rnd.range(0, 0.45)), 1.0);
            break;
        }
        case 4: {  // toadstools glowing at the viewer's feet
            for (int k = 0; k < 5; ++k) {
                const double x = w * (0.12 + 0.19 * k + rnd.range(-0.04, 0.04)),
                             base = h * rnd.range(0.93, 0.98), s = u * rnd.range(0.05, 0.1);
                c.fillRect(x - s * 0.18, base - s * 0.7, s * 0.36, s * 0.7, rgb(0xf2e8d8));
                // The glow falls between stem and cap in the order: it warms the stem, and the cap
                // painted over it keeps its full red.
                c.glow(x, base - s * 0.8, s * 2.2, rgb(0xff8a6a), night ? 0.5 : 0.25, Blend::Add);
                const Point cap[] = {{x - s * 0.7, base - s * 0.65},
                                     {x - s * 0.45, base - s * 1.05},
                                     {x, base - s * 1.2},
                                     {x + s * 0.45, base - s * 1.05},
                                     {x + s * 0.7, base - s * 0.65}};
                c.fillPolygon(cap, rgb(0xd8402a));
                for (int d = 0; d < 4; ++d)
                    c.fillCircle(x + s * rnd.range(-0.45, 0.45), base - s * rnd.range(0.75, 1.05),
                                 s * 0.07, kWhite, 0.9);
            }
            break;
        }
        default:
            break;
    }
}

void forestScene(Canvas& c, int card, Random& rnd) {
    // Five rows of trees are laid from far to near, and each row but the last is veiled by mist
    // before the next one is drawn. That veil separates rows of similar colour and gives the
    // depth.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    struct Mood {
        Sky sky;
        Color tree, fog, light;
        bool night;
    };
    static const Mood moods[5] = {
        {{rgb(0x9fd0c0), rgb(0xd9efd0), rgb(0xf6f8dc)},
         rgb(0x1d4a34),
         rgb(0xe6f4e0),
         rgb(0xfff6c8),
         false},
        {{rgb(0x5e8c8c), rgb(0xa9c8c0), rgb(0xdce8e0)},
         rgb(0x173a3a),
         rgb(0xd0e2dc),
         rgb(0xf0fff8),
         false},
        {{rgb(0xe8925a), rgb(0xf4c27a), rgb(0xfde7b8)},
         rgb(0x5a2a18),
         rgb(0xf8d8a8),
         rgb(0xffe6a0),
         false},
        {{rgb(0x060f1e), rgb(0x10264a), rgb(0x23406a)},
         rgb(0x040a12),
         rgb(0x2a4a6a),
         rgb(0xd8ff8a),
         true},
        {{rgb(0x7aa86a), rgb(0xe0d890), rgb(0xfff0b0)},
         rgb(0x2a4a1a),
         rgb(0xf4ecc0),
         rgb(0xfff2b0),
         false},
    };
    const Mood& m = moods[moodOf(card)];
    skyGradient(c, m.sky, 0.7);
    const double sunX = rnd.range(0.2, 0.8) * w, sunY = h * rnd.range(0.08, 0.22);
    if (m.night) {
        stars(c, rnd, 120, h * 0.5, u * 0.006, 0.8);
        c.fillCircle(sunX, sunY, u * 0.05, rgb(0xf0f0e0));
        c.glow(sunX, sunY, u * 0.5, rgb(0x8fb0ff), 0.35);
    } else {
        c.glow(sunX, sunY, u * 1.2, m.light, 0.6);
    }
    // Far to near: each line darker and larger, with mist between.
    const int layers = 5;
    for (int i = 0; i < layers; ++i) {
        // t goes from 0 at the farthest row to 1 at the nearest and controls colour, height and
        // width together. The cast is needed: with integers i / 4 would be 0 for four of the five
        // rows.
        const double t = double(i) / (layers - 1);
        const Color col = mix(mix(m.fog, m.tree, 0.25), m.tree, t);
        // For card 1 the sum is i, so rows 0 and 3 are broadleaf; for card 5 it is i + 1 and only
        // row 2 is.
        const bool round = (card / 5 + i) % 3 == 0;  // broadleaf lines among the pines
        // The bases step from 0.5 to 1.02 of the height. The mist below moves by the same 0.13 per
        // row, so it reaches full strength just under each row's foot; change the two steps
        // together.
        treeLine(c, rnd, 0.5 + 0.13 * i + rnd.range(0, 0.03), 0.12 + 0.08 * t,
                 u * (0.08 + 0.14 * t), col, mix(col, kBlack, 0.25 * t), round);
        if (i < layers - 1)
            mist(c, h * (0.42 + 0.13 * i), h * (0.56 + 0.13 * i), m.fog, 0.4 - 0.06 * i);
    }
    forestSubject(c, card, rnd, m.tree, m.light, m.night);
    // The beams start above the sun so that they look parallel rather than spreading from the
    // disc. They are thin light over everything painted so far, including the subject. Night cards
    // skip them and the random number they use.
    if (!m.night) c.rays(sunX, sunY - u * 0.2, h * 1.1, 22, 0.05, rnd.range(0, 1), m.light, 0.22);
    const int motes = m.night ? 40 : 18;
    for (int i = 0; i < motes; ++i) {  // fireflies at night, floating pollen by day
        const double x = rnd.range(0, w), y = rnd.range(0.45, 0.95) * h,
                     r = u * rnd.range(0.004, 0.01);
        c.glow(x, y, r * 6, m.light, 0.5, Blend::Add);
        c.fillCircle(x, y, r, m.light, 0.9, Blend::Screen);
    }
    finish(c, seedOf(3, card), 0.35);
}

// ---------------------------------------------------------------- city lights
void skyline(Canvas& c, Random& rnd, double base, double tallest, double minWidth, Color body,
             Color windows, double lit, double windowSize) {
    // minWidth and windowSize must both be greater than 0: the first moves the building loop along
    // and the second the window loops. The row is stored first because the silhouette and the
    // windows need the same buildings.
    const double w = c.width(), h = c.height();
    struct Building {
        double x0, x1, top;
    };
    std::vector<Building> row;
    // Starting up to one minWidth left of the picture lets the first building be cut by the edge,
    // as in a photograph. Each one is 1 to 2.4 units wide, followed by a gap of up to 0.2, and its
    // height is a quarter to the whole of tallest.
    for (double x = -minWidth * rnd.next(); x < w;) {
        const double bw = minWidth * rnd.range(1.0, 2.4);
        row.push_back({x, x + bw, h * (base - tallest * rnd.range(0.25, 1.0))});
        x += bw + minWidth * rnd.range(0.0, 0.2);
    }
    c.fillBelow(
        [&](double x) {
            // The interval includes its left end and not its right, so a column shared by two
            // touching buildings belongs to one of them. Columns in a gap fall back to the base
            // line.
            for (const Building& b : row)
                if (x >= b.x0 && x < b.x1) return b.top;
            return h * base;
        },
        body, mix(body, kBlack, 0.3));
    for (const Building& b : row) {
        const double step = windowSize * 2.2;
        // Windows run down to the bottom edge, not to base, and nearer rows cover the lower ones
        // later. With windowSize 9.72 the grid step is about 21.4 pixels. The margins at the sides
        // keep a pane from being cut by the wall's edge.
        for (double y = b.top + step; y < h; y += step)
            for (double x = b.x0 + step * 0.6; x + windowSize < b.x1 - step * 0.3; x += step) {
                // lit is the share of windows with a light on, so 0.4 leaves about 6 in 10 dark.
                // The test comes before colour and opacity are drawn.
                if (rnd.next() > lit) continue;
                c.fillRect(x, y, windowSize, windowSize * 1.3,
                           mix(windows, kWhite, rnd.range(0, 0.4)), rnd.range(0.55, 1.0));
            }
    }
}

// What rises over the city, by card: the tower, a Ferris wheel, a lit bridge over the river
// (in place of the nearest blocks), an elevated train, fireworks, the tower under a great
// moon. `front`: the subjects before the nearest blocks (tower, train), else those behind.
int citySubjectOf(int card) {
    // Cards 1 to 5 give 0 and cards 26 to 30 give 5, the two cases with a tower. The scene uses
    // this number as well, to leave out or lower the nearest blocks.
    return ((card - 1) / 5) % 6;
}

void citySubject(Canvas& c, int card, Random& rnd, Color near, Color window, Color bokeh,
                 Color horizon, bool front) {
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    const int subject = citySubjectOf(card);
    // The scene calls this twice per card, before and after the nearest blocks, and exactly one of
    // the calls gets past this line. It returns before any random number is taken, so the idle
    // call leaves the rest of the picture unchanged.
    if (front != (subject == 0 || subject == 3 || subject == 5)) return;
    switch (subject) {
        case 1: {  // a Ferris wheel behind the nearest blocks
            const double cx = (card % 2 == 0 ? 0.7 : 0.3) * w, cy = h * 0.6, r = u * 0.34;
            const Color frame = mix(near, window, 0.55);
            for (double side : {-1.0, 1.0}) {  // the two legs
                const Point leg[] = {{cx - u * 0.008, cy},
                                     {cx + u * 0.008, cy},
                                     {cx + side * r * 0.55 + u * 0.012, h},
                                     {cx + side * r * 0.55 - u * 0.012, h}};
                c.fillPolygon(leg, frame);
            }
            // The wheel's centre is at 0.6 of the height, and the legs run to the bottom edge
            // because the blocks drawn next hide their ends.
            c.ring(cx, cy, r, u * 0.014, frame);
            c.ring(cx, cy, r * 0.93, u * 0.006, frame, 0.8);
            for (int k = 0; k < 16; ++k) {
                // Sixteen cars at equal angles, with 0.1 radians added so that no spoke is exactly
                // level. The cabins are placed by their upper edge on the rim and not turned, so
                // they hang straight down around the wheel. Their lamps cycle through three mixes
                // of the two light colours: 0, 0.5 and 1.
                const double a = 2 * kPi * k / 16 + 0.1;
                for (int d = 1; d <= 12; ++d)
                    c.fillCircle(cx + std::cos(a) * r * d / 12, cy + std::sin(a) * r * d / 12,
                                 u * 0.003, frame);
                const double gx = cx + std::cos(a) * r, gy = cy + std::sin(a) * r;
                const Color lamp = mix(bokeh, window, (k % 3) / 2.0);
                c.glow(gx, gy, u * 0.05, lamp, 0.7, Blend::Add);
                c.fillRoundRect(gx - u * 0.018, gy, u * 0.036, u * 0.03, u * 0.008, lamp);
            }
            c.fillCircle(cx, cy, u * 0.025, frame);
            break;
        }
        case 2: {  // a suspension bridge over the river, its lamps on the water
            const double deck = h * 0.86;
            const Color steel = mix(near, window, 0.5);
            // This river covers the lower part of the two far rows of blocks. It works because the
            // scene leaves out the nearest row for this subject; otherwise those blocks would bury
            // bridge and water.
            c.fillRect(0, deck, w, h - deck, mix(near, kBlack, 0.3));
            for (int i = 0; i < 60; ++i)
                c.fillEllipse(rnd.range(0, w), deck + (h - deck) * rnd.range(0.2, 1.0),
                              u * rnd.range(0.01, 0.04), u * 0.003, 0, window, 0.45, Blend::Screen);
            for (double px : {0.25, 0.75}) {
                c.fillRect(px * w - u * 0.02, deck - u * 0.42, u * 0.04, u * 0.42, steel);
                c.glow(px * w, deck - u * 0.42, u * 0.05, rgb(0xff5050), 0.8, Blend::Add);
            }
            for (int k = 0; k <= 240; ++k) {  // the cables: a sag between the pylons
                // sag is the cable's height as a share of the pylon's. At a quarter of the width t
                // is 0 and sag 1, the top of the pylon; at the middle t is 0.5 and sag 0, down at
                // the deck. The 0.25 in the remainder lines the curve up with pylons at 0.25 and
                // 0.75, so move both together.
                const double x = w * k / 240.0, t = std::fmod(x / w + 0.25, 0.5) / 0.5;
                const double sag = 4 * (t - 0.5) * (t - 0.5);
                c.fillCircle(x, deck - u * 0.42 * sag - u * 0.02, u * 0.005, steel);
                // The test on k sits in the loop condition, so only one dot in eight gets hangers.
                // Each hanger is seven small dots between deck and cable, and where the cable
                // touches the deck they fall together.
                for (int hanger = 1; k % 8 == 0 && hanger < 8; ++hanger)  // and its hangers
                    c.fillCircle(x, deck - u * 0.42 * sag * hanger / 8, u * 0.002, steel, 0.8);
                if (k % 6 == 0) c.fillCircle(x, deck - u * 0.015, u * 0.006, window, 0.9);
            }
            c.fillRect(0, deck - u * 0.012, w, u * 0.024, steel);
            break;
        }
        case 3: {  // an elevated train gliding past
            // The train is 0.7 of the width long and its left end may lie outside the picture, so
            // it can look as if arriving or leaving. Its body ends at y + 0.05 of u, exactly where
            // the track begins.
            const double y = h * 0.8, len = w * 0.7, x0 = rnd.range(-0.1, 0.4) * w;
            c.fillRect(0, y + u * 0.05, w, u * 0.02, near);
            for (int k = 0; k < 6; ++k)
                c.fillRect(w * (0.08 + 0.17 * k), y + u * 0.07, u * 0.025, h - y, near);
            c.fillRoundRect(x0, y - u * 0.02, len, u * 0.07, u * 0.02, mix(near, horizon, 0.35));
            for (int k = 0; k < 14; ++k)
                c.fillRect(x0 + len * (0.03 + 0.07 * k), y - u * 0.005, len * 0.05, u * 0.028,
                           window, 0.9);
            c.glow(x0 + len, y + u * 0.015, u * 0.12, window, 0.5, Blend::Add);
            break;
        }
        case 4:  // fireworks over the skyline
            for (int b = 0; b < 3; ++b)
                firework(c, rnd, rnd.range(0.2, 0.8) * w, h * rnd.range(0.12, 0.38),
                         u * rnd.range(0.14, 0.22), mix(bokeh, rgb(0xffe07a), rnd.next()));
            break;
        // Handles subjects 0 and 5. The tower runs to the bottom edge, since it is drawn in front
        // of the nearest blocks and has no ground to stand on.
        default: {  // the tower with a blinking light above the rest
            const double tx = rnd.range(0.2, 0.8) * w, tTop = h * rnd.range(0.28, 0.42);
            const Point tower[] = {{tx - u * 0.03, h},
                                   {tx - u * 0.006, tTop},
                                   {tx + u * 0.006, tTop},
                                   {tx + u * 0.03, h}};
            c.fillPolygon(tower, near);
            c.glow(tx, tTop, u * 0.06, rgb(0xff5050), 0.9, Blend::Add);
            break;
        }
    }
}

void cityScene(Canvas& c, int card, Random& rnd) {
    // Three rows of blocks stand one behind another, with light haze over the far ones. The far
    // row is faded towards the horizon, the middle row has its own colour and the near one is
    // almost black, while building width and window size grow row by row.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    struct Mood {
        Sky sky;
        Color far, near, window, bokeh;
    };
    static const Mood moods[5] = {
        {{rgb(0x141a4a), rgb(0x5a3a8a), rgb(0xf08a9a)},
         rgb(0x4a3a7a),
         rgb(0x120c28),
         rgb(0xffd27a),
         rgb(0xff8ab8)},
        {{rgb(0x05051a), rgb(0x1a1448), rgb(0x3a2a6a)},
         rgb(0x2a2456),
         rgb(0x08061a),
         rgb(0xffe0a0),
         rgb(0x9a8aff)},
        {{rgb(0x1a0630), rgb(0x5a0a5a), rgb(0xc0307a)},
         rgb(0x3a0a4a),
         rgb(0x0e0418),
         rgb(0x7ef8ff),
         rgb(0xff4fa0)},
        {{rgb(0x0a1e2a), rgb(0x1e4a5a), rgb(0x4a8a8a)},
         rgb(0x1a3a48),
         rgb(0x061218),
         rgb(0xfff0b0),
         rgb(0x6af0d0)},
        {{rgb(0x2a3a7a), rgb(0xd88aa0), rgb(0xffd0a0)},
         rgb(0x6a5a8a),
         rgb(0x1a1830),
         rgb(0xffe8b0),
         rgb(0xffb070)},
    };
    const int mood = moodOf(card);
    const Mood& m = moods[mood];
    skyGradient(c, m.sky, 0.75);
    if (mood == 1 || mood == 2) stars(c, rnd, 70, h * 0.45, u * 0.005, 0.6);
    // The position is drawn even for cards that show no disc, because the glow uses it in every
    // mood.
    const double moonX = rnd.range(0.15, 0.85) * w, moonY = h * rnd.range(0.1, 0.3);
    // True for subject 5, the tower under the moon: the disc grows from 0.045 to 0.16 of u and the
    // glow from 0.45 to 0.9. It also overrides the rule that mood 4, the brightest sky, has a glow
    // but no disc.
    const bool greatMoon = ((card - 1) / 5) % 6 == 5;
    const double moonR = u * (greatMoon ? 0.16 : 0.045);
    c.glow(moonX, moonY, u * (greatMoon ? 0.9 : 0.45), m.sky.horizon, 0.45);
    if (mood != 4 || greatMoon) c.fillCircle(moonX, moonY, moonR, rgb(0xfff6e0), 0.95);
    c.fadeBand(h * 0.45, h * 0.75, m.sky.horizon, 0.0, 0.5, Blend::Screen);
    skyline(c, rnd, 0.78, 0.3, u * 0.09, mix(m.far, m.sky.horizon, 0.25), m.window, 0.25,
            u * 0.008);
    c.fadeBand(h * 0.6, h * 0.85, m.sky.horizon, 0.0, 0.3, Blend::Screen);
    skyline(c, rnd, 0.9, 0.4, u * 0.13, m.far, m.window, 0.35, u * 0.012);
    citySubject(c, card, rnd, m.near, m.window, m.bokeh, m.sky.horizon, false);
    const int subject = citySubjectOf(card);
    // The nearest row normally has its roofs at 0.57 to 0.91 of the height. With the train the
    // base drops to 1.1 and the roofs to 0.65 to 0.99, so the track at 0.8 isn't lost against tall
    // blocks.
    if (subject != 2)  // the bridge's river takes the nearest blocks' place
        skyline(c, rnd, subject == 3 ? 1.1 : 1.02, 0.45, u * 0.2, m.near, m.window, 0.4, u * 0.018);
    citySubject(c, card, rnd, m.near, m.window, m.bokeh, m.sky.horizon, true);
    // Out-of-focus lights in front give the depth of a photograph.
    for (int i = 0; i < 26; ++i) {
        const double r = u * rnd.range(0.03, 0.09);
        // Half of the discs go into the lowest fifth and half into the top 15 percent, which
        // leaves the middle with skyline and subject free.
        const double y = rnd.next() < 0.5 ? h * rnd.range(0.8, 1.0) : h * rnd.range(0.0, 0.15);
        c.softCircle(rnd.range(0, w), y, r, r * 0.25, mix(m.bokeh, m.window, rnd.next()),
                     rnd.range(0.12, 0.3), Blend::Screen);
    }
    finish(c, seedOf(4, card), 0.3);
}

// ---------------------------------------------------------------- flowers
void flower(Canvas& c, Random& rnd, double x, double y, double r, int petals, Color petal,
            Color centre, double alpha) {
    // Petals are spread evenly over the circle from a random start angle, so any count works. Each
    // is an ellipse from the centre out to 1.1 r, painted as shadow, petal and highlight before
    // the next one begins. Later petals therefore overlap earlier ones, shadow included.
    const double turn = rnd.range(0, kPi);
    const Color shade = mix(petal, kBlack, 0.25), light = mix(petal, kWhite, 0.45);
    for (int i = 0; i < petals; ++i) {
        const double a = turn + 2 * kPi * i / petals;
        const double px = x + std::cos(a) * r * 0.55, py = y + std::sin(a) * r * 0.55;
        c.fillEllipse(px + r * 0.04, py + r * 0.06, r * 0.55, r * 0.3, a, shade, alpha * 0.6);
        c.fillEllipse(px, py, r * 0.55, r * 0.3, a, petal, alpha);
        c.fillEllipse(x + std::cos(a) * r * 0.62, y + std::sin(a) * r * 0.62, r * 0.3, r * 0.12, a,
                      light, alpha * 0.6);
    }
    // The centre follows the petals to cover the point where they meet. The seven dots sit at 0.1
    // r, inside the disc of 0.18 r.
    c.glow(x, y, r * 0.6, centre, 0.5 * alpha);
    c.fillCircle(x, y, r * 0.18, centre, alpha);
    for (int i = 0; i < 7; ++i) {
        const double a = 2 * kPi * i / 7 + turn;
        c.fillCircle(x + std::cos(a) * r * 0.1, y + std::sin(a) * r * 0.1, r * 0.03,
                     mix(centre, kWhite, 0.5), alpha);
    }
}

void flowerScene(Canvas& c, int card, Random& rnd) {
    // The mood sets the number of petals too, from 4 to 12, so two neighbouring cards differ in
    // the kind of blossom and not just in colour.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    struct Mood {
        Color top, bottom, petal, petal2, centre, leaf;
        int petals;
    };
    static const Mood moods[5] = {
        {rgb(0xfbe3ec), rgb(0xd9a0c8), rgb(0xf7a8c4), rgb(0xffffff), rgb(0xffd35a), rgb(0x6aa86a),
         5},
        {rgb(0xfff4c8), rgb(0x9ad0a0), rgb(0xffc83a), rgb(0xff9a3a), rgb(0x5a3a1a), rgb(0x3a8a4a),
         12},
        {rgb(0xd8e8ff), rgb(0x6a7ad8), rgb(0x8aa8ff), rgb(0xc8a8ff), rgb(0xfff0a0), rgb(0x4a8a7a),
         4},
        {rgb(0xfff0e8), rgb(0xe06a6a), rgb(0xe8384a), rgb(0xffffff), rgb(0xffe08a), rgb(0x3a7a3a),
         6},
        {rgb(0xf0e8ff), rgb(0x8a6ab8), rgb(0xb898e8), rgb(0xf8c8e8), rgb(0xfff8c0), rgb(0x5a8a6a),
         8},
    };
    const Mood& m = moods[moodOf(card)];
    const GradientStop stops[] = {{0, m.top}, {1, m.bottom}};
    c.gradient(stops, kPi / 2 + rnd.range(-0.4, 0.4));
    // Background bokeh: light through leaves, far out of focus.
    for (int i = 0; i < 22; ++i) {
        const double r = u * rnd.range(0.05, 0.16);
        c.softCircle(rnd.range(0, w), rnd.range(0, h), r, r * 0.6, mix(m.top, kWhite, 0.6),
                     rnd.range(0.15, 0.4), Blend::Screen);
    }
    c.glow(rnd.range(0.2, 0.8) * w, h * rnd.range(0.1, 0.3), u * 1.2, kWhite, 0.45);
    // Three depths: small pale blossoms far back, a haze, then large sharp ones in front.
    for (int layer = 0; layer < 3; ++layer) {
        // Far to near the counts fall from 14 to 8 to 3 while the mean radius grows from 0.06 to
        // 0.16 to 0.26 of u. The three large ones are kept between 0.35 and 0.85 of the height, so
        // they can't be lost at the top edge.
        const int count = layer == 0 ? 14 : layer == 1 ? 8 : 3;
        for (int i = 0; i < count; ++i) {
            const double r = u * (0.06 + 0.1 * layer) * rnd.range(0.7, 1.3);
            const double x = rnd.range(-0.05, 1.05) * w;
            const double y = layer == 2 ? h * rnd.range(0.35, 0.85) : rnd.range(0, h);
            // A stem and two leaves under each near blossom.
            if (layer > 0) {
                // The stem starts behind the blossom's middle and is painted first, so the flower
                // hides its upper end. It widens and leans right on its way to the bottom edge.
                const Point stem[] = {
                    {x - r * 0.04, y}, {x + r * 0.04, y}, {x + r * 0.2, h}, {x + r * 0.1, h}};
                c.fillPolygon(stem, mix(m.leaf, kBlack, 0.2), 0.9);
                c.fillEllipse(x + r * 0.35, y + r * 1.4, r * 0.5, r * 0.16, 0.6, m.leaf, 0.9);
                c.fillEllipse(x - r * 0.25, y + r * 2.0, r * 0.5, r * 0.16, -0.5,
                              mix(m.leaf, kWhite, 0.15), 0.9);
            }
            // The second colour is mixed in by at most 0.6, which varies the blossoms without any
            // of them turning fully into it. Far ones are paler and half transparent as well.
            const Color petal = mix(m.petal, m.petal2, rnd.next() * 0.6);
            flower(c, rnd, x, y, r, m.petals, layer == 0 ? mix(petal, m.top, 0.4) : petal, m.centre,
                   layer == 0 ? 0.55 : 1.0);
        }
        // The haze must come after the far blossoms and before the others, or it would dull the
        // sharp ones too. It is stronger at the top, 0.25 against 0.1.
        if (layer == 0) c.fadeBand(0, h, mix(m.top, kWhite, 0.3), 0.25, 0.1);
    }
    // Petals drifting in the air.
    for (int i = 0; i < 16; ++i)
        c.fillEllipse(rnd.range(0, w), rnd.range(0, h), u * 0.018, u * 0.01, rnd.range(0, kPi),
                      mix(m.petal, kWhite, 0.3), 0.8);
    finish(c, seedOf(5, card), 0.22);
}

// ---------------------------------------------------------------- space
void spaceScene(Canvas& c, int card, Random& rnd) {
    // Backdrop and nebulae first, then stars over them, then either a galaxy or a planet. Being
    // drawn after the stars, the opaque planet hides those behind it.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    struct Mood {
        Color deep, nebula1, nebula2, planet, planetShade;
    };
    static const Mood moods[5] = {
        {rgb(0x05031a), rgb(0x6a2a9a), rgb(0xe05a9a), rgb(0xe0a070), rgb(0x4a2030)},
        {rgb(0x020c18), rgb(0x0a6a8a), rgb(0x40e0c0), rgb(0x7ab0e0), rgb(0x0a2040)},
        {rgb(0x120406), rgb(0xa0301a), rgb(0xffa040), rgb(0xc8c0b0), rgb(0x2a1810)},
        {rgb(0x03041a), rgb(0x2a3aa0), rgb(0x8a7aff), rgb(0xf0d8a0), rgb(0x3a2a5a)},
        {rgb(0x020a08), rgb(0x1a7a4a), rgb(0x9af07a), rgb(0x9a8ad8), rgb(0x181838)},
    };
    const Mood& m = moods[moodOf(card)];
    const GradientStop stops[] = {{0, m.deep}, {0.6, mix(m.deep, m.nebula1, 0.25)}, {1, m.deep}};
    c.gradient(stops, rnd.range(0, kPi));
    const std::uint64_t seed = seedOf(6, card);
    // The noise is mapped from black to the nebula colour and blended with Screen, where black
    // changes nothing, so thin parts keep the dark sky. The second field is finer, and its seed is
    // shifted by 11 so that it doesn't repeat the first.
    c.noiseField(u * 0.45, seed, 4, kBlack, m.nebula1, 0.55, Blend::Screen);
    c.noiseField(u * 0.25, seed + 11, 3, kBlack, m.nebula2, 0.35, Blend::Screen);
    stars(c, rnd, 320, h, u * 0.007, 1.0);
    // Cards 3, 7, 11 and so on get a galaxy, the others a planet. Even numbers are never among the
    // galaxies, so an even card has a planet with a ring and cards 1, 5 and 9 one without.
    if (card % 4 == 3) {  // a spiral galaxy
        const double gx = rnd.range(0.3, 0.7) * w, gy = rnd.range(0.3, 0.6) * h,
                     turn = rnd.range(0, kPi);
        c.glow(gx, gy, u * 0.5, m.nebula2, 0.6);
        for (int i = 0; i < 900; ++i) {
            // Each star picks one of two arms, half a turn apart. The angle grows with t up to 1.6
            // pi, 288 degrees, while the radius grows from 0.04 to 0.46 of u, and that winds the
            // arm. The 0.45 on y flattens the disc as if seen at a slant.
            const double t = rnd.next(), arm = rnd.below(2) * kPi;
            const double a = turn + arm + t * 3.2 * kPi / 2;
            const double r = u * 0.04 + u * 0.42 * t;
            const double j = u * 0.03 * rnd.range(-1, 1);
            c.fillCircle(gx + std::cos(a) * r + j, gy + std::sin(a) * r * 0.45 + j * 0.5,
                         u * rnd.range(0.002, 0.006), mix(m.nebula2, kWhite, rnd.next()), 0.8,
                         Blend::Screen);
        }
        c.glow(gx, gy, u * 0.12, kWhite, 0.9);
    } else {  // a planet, lit from one side, with a ring of dust
        const double px = rnd.range(0.25, 0.75) * w, py = rnd.range(0.35, 0.7) * h;
        const double r = u * rnd.range(0.2, 0.32), tilt = rnd.range(-0.5, 0.5);
        c.glow(px, py, r * 1.5, m.planet, 0.35);
        // Called once before the globe with false and once after it with true. Dust with a
        // positive sine lies lower in the picture and counts as the front half, so the ring passes
        // behind the globe and returns before it. About half of the 700 tries are dropped in each
        // call. Dust begins at 1.35 radii, which leaves a gap to the surface, and is turned by
        // tilt after flattening.
        const auto ring = [&](bool front) {
            for (int i = 0; i < 700; ++i) {
                const double a = rnd.range(0, 2 * kPi);
                if ((std::sin(a) > 0) != front) continue;
                const double rr = r * rnd.range(1.35, 1.9);
                const double x = std::cos(a) * rr, y = std::sin(a) * rr * 0.22;
                c.fillCircle(px + x * std::cos(tilt) - y * std::sin(tilt),
                             py + x * std::sin(tilt) + y * std::cos(tilt), u * 0.003,
                             mix(m.planet, kWhite, 0.4), 0.7, Blend::Screen);
            }
        };
        if (card % 2 == 0) ring(false);
        // The globe on its own layer, so that its shading stays inside its disc.
        const int side = static_cast<int>(std::ceil(r * 2 + 4));
        const double o = side / 2.0;
        Canvas globe(side, side, true), disc(side, side, true);
        // disc is only a mask. Bands reach 1.1 radii and the shadow 1.15, so both spill over the
        // globe's edge until clipTo cuts them back to this circle. The clip must come after the
        // last shading and before the layer is drawn.
        disc.fillCircle(o, o, r, kWhite);
        globe.fillCircle(o, o, r, m.planet);
        for (int band = 0; band < 4; ++band)
            globe.fillEllipse(o, o + r * rnd.range(-0.6, 0.6), r * 1.1, r * rnd.range(0.03, 0.08),
                              0, mix(m.planet, m.planetShade, 0.4), 0.3);
        // lx moves light and shadow along together. At 0.6 the shadow's centre is near the middle
        // of the globe, at -0.6 it is 1.15 radii to the right and leaves most of the globe lit.
        // The highlight moves less, from 0.53 to 0.17 radii left of the middle.
        const double lx = rnd.range(-0.6, 0.6);
        globe.softCircle(o + r * (0.55 - lx), o + r * 0.5, r * 1.15, r * 0.6, m.planetShade, 0.85);
        globe.softCircle(o - r * (0.35 + lx * 0.3), o - r * 0.35, r * 0.5, r * 0.5, kWhite, 0.3,
                         Blend::Screen);
        globe.clipTo(disc.image());
        c.draw(globe.image(), px - o, py - o, side, side);
        if (card % 2 == 0) ring(true);
        if (rnd.next() < 0.6) {  // a small moon
            // The moon stands 1.6 to 2.2 radii to either side and 0.6 to 1.2 above, so it doesn't
            // touch the globe. Its shadow disc is as large as itself but shifted, which leaves a
            // lit edge at the upper left.
            const double mx = px + r * rnd.range(1.6, 2.2) * (rnd.next() < 0.5 ? -1 : 1);
            const double my = py - r * rnd.range(0.6, 1.2);
            c.fillCircle(mx, my, r * 0.14, mix(m.planet, kWhite, 0.4));
            c.softCircle(mx + r * 0.06, my + r * 0.05, r * 0.14, r * 0.08, m.planetShade, 0.8);
        }
    }
    finish(c, seed, 0.35);
}

// ---------------------------------------------------------------- shapes
void geometricScene(Canvas& c, int card, Random& rnd) {
    // The six patterns are independent branches that share the palette and the background
    // gradient. There is no subject in front, so the mood changes with each card and the pattern
    // after every fifth.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    struct Mood {
        Color a, b, c1, c2, c3;
    };
    static const Mood moods[5] = {
        {rgb(0x1b2a4a), rgb(0x3d8ab0), rgb(0xee6c4d), rgb(0xf7d08a), rgb(0xe0fbfc)},
        {rgb(0x2a1a3a), rgb(0xb04a7a), rgb(0xffb04a), rgb(0x5ad0c0), rgb(0xfff0e0)},
        {rgb(0x0e2a2a), rgb(0x2a8a7a), rgb(0xf0e04a), rgb(0xf06a5a), rgb(0xe8fff0)},
        {rgb(0x20203a), rgb(0x6a6ad8), rgb(0xff7ab0), rgb(0x7af0ff), rgb(0xffffff)},
        {rgb(0x3a2a1a), rgb(0xd8904a), rgb(0x2a6ab0), rgb(0xf8e0b0), rgb(0xfff8f0)},
    };
    const Mood& m = moods[moodOf(card)];
    const GradientStop stops[] = {{0, m.b}, {1, m.a}};
    c.gradient(stops, rnd.range(0.8, 2.3));
    // Division and remainder bind alike from left to right, so this is ((card - 1) / 5) % 6. Value
    // 4 has no test of its own and is caught by the final else.
    const int kind = (card - 1) / 5 % 6;
    if (kind == 0) {  // low-poly: a jittered mesh shaded along a light direction
        // The mesh has 8 by 13 corner points, stored row by row; the lookup below relies on that
        // order. Border points keep their place across the border and move only along it, so no
        // background shows at the edges. Inner points move by up to 0.35 of a cell, so two
        // neighbours stay at least 0.3 apart and don't cross.
        const int cols = 7, rows = 12;
        std::vector<Point> grid;
        for (int y = 0; y <= rows; ++y)
            for (int x = 0; x <= cols; ++x) {
                const bool edgeX = x == 0 || x == cols, edgeY = y == 0 || y == rows;
                grid.push_back({w * (x + (edgeX ? 0 : rnd.range(-0.35, 0.35))) / cols,
                                h * (y + (edgeY ? 0 : rnd.range(-0.35, 0.35))) / rows});
            }
        const auto at = [&](int x, int y) {
            return grid[static_cast<std::size_t>(y * (cols + 1) + x)];
        };
        const double lx = rnd.range(0.2, 0.8) * w, ly = rnd.range(0.1, 0.4) * h;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                for (int half = 0; half < 2; ++half) {
                    const Point tri[3] = {at(x, y), half ? at(x + 1, y + 1) : at(x + 1, y),
                                          half ? at(x, y + 1) : at(x + 1, y + 1)};
                    const double cx = (tri[0].x + tri[1].x + tri[2].x) / 3;
                    const double cy = (tri[0].y + tri[1].y + tri[2].y) / 3;
                    // near is 1 at the light and falls to 0 at a distance of 0.9 of h. Squaring it
                    // concentrates the accent colour around the light: at near = 0.5 its share is
                    // 0.175. The shade is taken at the triangle's middle, which gives flat facets.
                    const double near = 1 - std::min(1.0, std::hypot(cx - lx, cy - ly) / (h * 0.9));
                    const Color base = mix(mix(m.a, m.b, cy / h), m.c1, near * near * 0.7);
                    c.fillPolygon(tri, mix(base, kWhite, rnd.range(0, 0.12)));
                }
        c.glow(lx, ly, u * 0.9, m.c2, 0.35);
    } else if (kind == 1) {  // isometric cubes floating at three depths
        for (int layer = 0; layer < 3; ++layer) {
            const int count = 6 - layer * 2;
            for (int i = 0; i < count; ++i) {
                const double s = u * (0.07 + 0.09 * layer) * rnd.range(0.7, 1.2);
                const double x = rnd.range(0.1, 0.9) * w, y = rnd.range(0.1, 0.9) * h;
                const Color face = layer == 2 ? m.c1 : mix(m.c1, m.b, 0.6 - 0.25 * layer);
                // 0.5 and 0.866 are the sine and cosine of 30 degrees, the slope of isometric
                // edges. The three visible faces meet in (x, y) and are lightened, plain and
                // darkened, as if lit from above left.
                const double dy = s * 0.5, dx = s * 0.866;
                const Point top[] = {{x, y - s}, {x + dx, y - dy}, {x, y}, {x - dx, y - dy}};
                const Point left[] = {{x - dx, y - dy}, {x, y}, {x, y + s}, {x - dx, y + dy}};
                const Point right[] = {{x, y}, {x + dx, y - dy}, {x + dx, y + dy}, {x, y + s}};
                const Point shadow[] = {{x - dx + s * 0.3, y + dy + s * 0.4},
                                        {x + s * 0.3, y + s * 1.4},
                                        {x + dx + s * 0.3, y + dy + s * 0.4},
                                        {x + s * 0.3, y + s * 0.4}};
                c.fillPolygon(shadow, kBlack, 0.18);
                c.fillPolygon(top, mix(face, kWhite, 0.35));
                c.fillPolygon(left, face);
                c.fillPolygon(right, mix(face, kBlack, 0.3));
            }
            // It sits inside the layer loop, so the farthest cubes are veiled three times and the
            // nearest once.
            c.fadeBand(0, h, m.b, 0.12, 0.12);  // haze between the depths
        }
    } else if (kind == 2) {  // overlapping circles and arcs, Bauhaus style
        // The palette includes a background colour, so some discs look like openings in the ones
        // beneath them. Each shadow is painted just before its own disc and falls on the earlier
        // ones.
        const Color palette[] = {m.c1, m.c2, m.c3, m.b};
        for (int i = 0; i < 9; ++i) {
            const double r = u * rnd.range(0.12, 0.45);
            const double x = rnd.range(0, 1) * w, y = rnd.range(0, 1) * h;
            c.softCircle(x + r * 0.06, y + r * 0.1, r, r * 0.15, kBlack, 0.2);
            c.fillCircle(x, y, r, palette[i % 4], rnd.range(0.75, 1.0));
            if (i % 3 == 0) c.ring(x, y, r * 0.7, r * 0.06, m.c3, 0.8);
        }
    } else if (kind == 3) {  // hexagon tiles lit from a corner
        // Hexagons with a corner on top: columns are s times the square root of 3 apart and rows
        // 1.5 s. Corners are set at 0.92 of s, and the background shows through the gaps as
        // joints.
        const double s = u * 0.11, dx = s * std::sqrt(3.0), dy = s * 1.5;
        const double lx = rnd.range(0, 1) * w, ly = rnd.range(0, 0.5) * h;
        for (int row = -1; row * dy < h + s; ++row)
            for (int col = -1; col * dx < w + s; ++col) {
                // Odd rows are shifted by half a tile. Row -1 is shifted as well, since its
                // remainder is -1 and anything but 0 counts as true. Starting at -1 in both
                // directions and running past the far edges fills the borders.
                const double x = col * dx + (row % 2 ? dx / 2 : 0), y = row * dy;
                Point hex[6];
                for (int k = 0; k < 6; ++k)
                    hex[k] = {x + std::cos(kPi / 6 + k * kPi / 3) * s * 0.92,
                              y + std::sin(kPi / 6 + k * kPi / 3) * s * 0.92};
                const double near = 1 - std::min(1.0, std::hypot(x - lx, y - ly) / (h * 0.8));
                const Color tile = mix(mix(m.a, m.b, rnd.next() * 0.5),
                                       rnd.next() < 0.15 ? m.c1 : m.c2, near * near * 0.8);
                c.fillPolygon(hex, tile);
            }
    } else if (kind == 5) {  // ripples of rings from a corner
        const Color palette[] = {m.c1, m.c2, m.c3, m.b};
        const double ox = rnd.next() < 0.5 ? 0 : w, oy = rnd.next() < 0.5 ? 0 : h;
        // The largest disc must come first because each smaller one covers its middle; counting
        // upwards would leave only the last. The radius starts at 1.26 h, 1210 pixels at 540 by
        // 960, beyond the diagonal of 1101, so the opposite corner is covered too.
        for (int i = 14; i >= 1; --i) {
            const double r = h * 0.09 * i;
            c.softCircle(ox + u * 0.02, oy + u * 0.03, r, u * 0.04, kBlack, 0.18);
            c.fillCircle(ox, oy, r, mix(palette[i % 4], m.a, 0.15 * (i % 3)));
        }
    } else {  // diagonal ribbons with soft shadows
        const Color palette[] = {m.c1, m.c2, m.c3, m.b, m.a};
        for (int i = 0; i < 7; ++i) {
            const double y = rnd.range(-0.2, 1.0) * h, t = u * rnd.range(0.08, 0.2),
                         slope = rnd.range(0.3, 0.7);
            // The ends lie 10 pixels outside the picture, so the cut edges aren't seen. The shadow
            // has the same slope and reaches 1.25 t below the upper edge, so a quarter of the
            // ribbon's thickness shows beneath it.
            const Point band[] = {
                {-10, y}, {w + 10, y - w * slope}, {w + 10, y - w * slope + t}, {-10, y + t}};
            const Point shade[] = {{-10, y + t * 0.3},
                                   {w + 10, y - w * slope + t * 0.3},
                                   {w + 10, y - w * slope + t * 1.25},
                                   {-10, y + t * 1.25}};
            c.fillPolygon(shade, kBlack, 0.2);
            c.fillPolygon(band, palette[i % 5]);
        }
    }
    finish(c, seedOf(7, card), 0.3);
}

// ---------------------------------------------------------------- seasons
// What stands by the lake, by card: nothing, a torii in the water, a pagoda on the shore, a
// farmhouse with a lit window.
// `inLake`: the torii, drawn before the near shore hides its reflection's foot; otherwise the
// landmarks that stand on the near shore.
void seasonsLandmark(Canvas& c, int card, Random& rnd, bool night, Color ground, bool inLake) {
    // A landmark lasts four cards, one per season: cards 1 to 4 have none, 5 to 8 the torii, 9 to
    // 12 the pagoda, 13 to 16 the farmhouse. As for the city, the scene calls this twice and the
    // check on inLake lets at most the matching call draw, before a random number is used.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    const Color shade = mix(ground, kBlack, night ? 0.8 : 0.6);
    const int landmark = ((card - 1) / 4) % 4;
    if (inLake != (landmark == 1)) return;
    switch (landmark) {
        case 1: {  // a torii standing in the lake, mirrored in it
            const double x = rnd.range(0.25, 0.75) * w, base = h * 0.84, th = u * 0.26;
            const Color red = night ? rgb(0x6a2a2a) : rgb(0xd8402a);
            // First the gate, then its mirror image at 0.3 opacity. y turns a height above the
            // waterline into a row, and with mirror at -1 the same heights lead downwards.
            for (double mirror : {1.0, -1.0}) {
                const double alpha = mirror > 0 ? 1.0 : 0.3;
                auto y = [&](double up) { return base - mirror * up; };
                for (double side : {-1.0, 1.0})
                    c.fillRect(x + side * th * 0.38 - th * 0.035, std::min(y(0), y(th * 0.9)),
                               th * 0.07, th * 0.9, red, alpha);
                const double ny = std::min(y(th * 0.68), y(th * 0.74));
                c.fillRect(x - th * 0.48, ny, th * 0.96, th * 0.06, red, alpha);
                const Point kasagi[] = {{x - th * 0.62, y(th * 0.98)},
                                        {x + th * 0.62, y(th * 0.98)},
                                        {x + th * 0.54, y(th * 0.88)},
                                        {x - th * 0.54, y(th * 0.88)}};
                c.fillPolygon(kasagi, mirror > 0 ? rgb(0x2a1a1a) : red, alpha);
            }
            break;
        }
        case 2: {  // a five-storey pagoda on the near shore
            const bool left = card % 2 == 1;
            const double x = (left ? rnd.range(0.14, 0.26) : rnd.range(0.74, 0.86)) * w;
            // base and width are changed as the storeys go up: each adds 0.08 of u and the next is
            // 0.85 as wide, from 0.2 of u down to about 0.104 for the fifth. When the loop ends
            // base is the top of the last roof, 0.4 of u above the ground, and the spire stands on
            // it.
            double base = h * 0.9, width = u * 0.2;
            for (int tier = 0; tier < 5; ++tier) {
                const double bodyH = u * 0.05, roofH = u * 0.03;
                c.fillRect(x - width * 0.32, base - bodyH, width * 0.64, bodyH, shade);
                const Point roof[] = {{x - width * 0.62, base - bodyH},
                                      {x + width * 0.62, base - bodyH},
                                      {x + width * 0.36, base - bodyH - roofH},
                                      {x - width * 0.36, base - bodyH - roofH}};
                c.fillPolygon(roof, mix(shade, kBlack, 0.3));
                base -= bodyH + roofH;
                width *= 0.85;
            }
            c.fillRect(x - u * 0.005, base - u * 0.09, u * 0.01, u * 0.09, shade);
            break;
        }
        case 3: {  // a farmhouse with a warm window
            const double x = rnd.range(0.2, 0.8) * w, base = h * 0.96, s = u * 0.22;
            litHouse(c, x, base, s, shade, mix(shade, kBlack, 0.35), 0.18, night ? 0.6 : 0.3);
            break;
        }
        default:
            break;
    }
}

void seasonsScene(Canvas& c, int card, Random& rnd) {
    // The near shore goes between the two calls of seasonsLandmark, and the lake before both, so
    // that the torii stands in the water and the other landmarks on land. The season's blossoms,
    // leaves or snow come last, in front of everything.
    const double w = c.width(), h = c.height(), u = std::min(w, h * 0.5625);
    const int season = (card - 1) % 4;  // spring, summer, autumn, winter
    struct Mood {
        Sky sky;
        Color mountain, ground, particle;
    };
    static const Mood moods[4] = {
        {{rgb(0x8ab4e8), rgb(0xf6c8d8), rgb(0xfff0f0)},
         rgb(0x6a7ab0),
         rgb(0x7aa86a),
         rgb(0xffc0d8)},
        {{rgb(0x1a6ad8), rgb(0x6ac0f0), rgb(0xd8f4ff)},
         rgb(0x3a5a9a),
         rgb(0x3a9a4a),
         rgb(0xffffff)},
        {{rgb(0x5a4a9a), rgb(0xe89a6a), rgb(0xffd8a0)},
         rgb(0x5a3a5a),
         rgb(0xb0602a),
         rgb(0xe8502a)},
        {{rgb(0x3a5a98), rgb(0x8aa8d8), rgb(0xdce8f6)},
         rgb(0x4a6098),
         rgb(0xe0e8f4),
         rgb(0xffffff)},
    };
    const Mood& m = moods[season];
    // 7 and 4 share no factor, so night reaches all four seasons within 28 cards: card 7 is an
    // autumn night, 14 summer, 21 spring and 28 winter. The sky is copied because night replaces
    // it, while the mood table is constant.
    const bool night = card % 7 == 0;
    Sky sky = m.sky;
    if (night) sky = {rgb(0x050a24), rgb(0x1a2456), rgb(0x3a4a80)};
    skyGradient(c, sky, 0.62);
    const double sunX = rnd.range(0.15, 0.85) * w, sunY = h * rnd.range(0.1, 0.25);
    if (night) {
        stars(c, rnd, 120, h * 0.55, u * 0.006, 0.9);
        c.fillCircle(sunX, sunY, u * 0.05, rgb(0xf6f0d8));
        c.glow(sunX, sunY, u * 0.5, rgb(0x9ab0ff), 0.35);
    } else {
        c.glow(sunX, sunY, u * 1.1, sky.horizon, 0.55);
    }
    // The mountain with its snow cap.
    const double peakX = rnd.range(0.35, 0.65) * w, peakY = h * rnd.range(0.3, 0.4),
                 base = h * 0.78;
    const double spread = w * rnd.range(0.7, 1.0);
    const Color rock = night ? rgb(0x1a2450) : mix(m.mountain, sky.horizon, 0.2);
    const Point mountain[] = {{peakX - spread, base},
                              {peakX - u * 0.06, peakY},
                              {peakX + u * 0.06, peakY},
                              {peakX + spread, base}};
    c.fillPolygon(mountain, rock);
    const double capY = peakY + (base - peakY) * 0.2;
    // The half width of the mountain a fifth of the way down, by the same straight slope as its
    // outline, so that the snow ends exactly on the rock's sides. For a spread of 432 and u of 540
    // that is 32.4 + 79.9 = 112.3 pixels.
    const double capW = u * 0.06 + (spread - u * 0.06) * 0.2;
    std::vector<Point> cap = {
        {peakX - u * 0.06, peakY}, {peakX + u * 0.06, peakY}, {peakX + capW, capY}};
    // The lower edge is walked from right to left, continuing the outline without crossing it. Odd
    // steps are raised by 0.045 of u and even ones by 0.01, which gives the snow its ragged teeth.
    for (int k = 5; k >= 1; --k)
        cap.push_back({peakX - capW + 2 * capW * k / 6.0, capY - (k % 2) * u * 0.035 - u * 0.01});
    cap.push_back({peakX - capW, capY});
    c.fillPolygon(cap, night ? rgb(0xb8c4e8) : rgb(0xf8fbff));
    // Mist gathers over the mountain's foot, and the hills drawn next hide its flat base line.
    mist(c, peakY + (base - peakY) * 0.3, h * 0.7, sky.horizon, 0.45);
    hills(c, rnd, 0.72, 0.06, mix(m.ground, sky.horizon, 0.35), mix(m.ground, kBlack, 0.1));
    // A lake that mirrors the sky, then the near shore.
    const GradientStop lake[] = {{0, mix(sky.horizon, sky.middle, 0.5)},
                                 {1, mix(sky.top, kBlack, 0.2)}};
    // As with the sea, the gradient needs a canvas of its own. Its colours run the other way from
    // the sky, pale at the far shore and dark in front, which is how still water reflects. At 0.9
    // opacity a little of the land stays visible through it.
    Canvas water(static_cast<int>(w), std::max(1, static_cast<int>(h * 0.14)));
    water.gradient(lake, kPi / 2);
    c.draw(water.image(), 0, h * 0.74, w, h * 0.14, 0.9);
    for (int i = 0; i < 50; ++i)
        c.fillEllipse(rnd.range(0, w), h * rnd.range(0.75, 0.87), u * rnd.range(0.02, 0.08),
                      u * 0.003, 0, kWhite, 0.35, Blend::Screen);
    seasonsLandmark(c, card, rnd, night, m.ground, true);
    hills(c, rnd, 1.0, 0.1, mix(m.ground, kBlack, 0.2), mix(m.ground, kBlack, 0.5));
    seasonsLandmark(c, card, rnd, night, m.ground, false);
    // The season's own touch: a blossoming branch, summer fireworks, maple leaves or snow.
    if (season == 0 || season == 2) {
        const bool left = rnd.next() < 0.5;
        const double bx = left ? 0 : w, by = h * rnd.range(0.05, 0.2);
        const double dir = left ? 1 : -1;
        Point prev{bx, by};
        // The branch grows inwards from one side in six pieces, 0.11 of the width each, sinking as
        // it goes. A piece starts where the last one ended, which is why prev is updated at the
        // end. The half thickness falls from 0.023 to 0.008 of u.
        for (int k = 1; k <= 6; ++k) {
            const Point next{bx + dir * w * 0.11 * k,
                             by + h * 0.035 * k + u * rnd.range(-0.03, 0.03)};
            const double t = u * 0.02 * (1.3 - k * 0.15);
            const Point seg[] = {{prev.x, prev.y - t},
                                 {next.x, next.y - t * 0.8},
                                 {next.x, next.y + t * 0.8},
                                 {prev.x, prev.y + t}};
            c.fillPolygon(seg, rgb(0x3a2420));
            for (int b = 0; b < 6; ++b) {
                const double fx = next.x + u * rnd.range(-0.08, 0.08),
                             fy = next.y + u * rnd.range(-0.08, 0.08);
                if (season == 0)
                    flower(c, rnd, fx, fy, u * rnd.range(0.03, 0.05), 5,
                           mix(m.particle, kWhite, rnd.next() * 0.5), rgb(0xe0507a), 1.0);
                else
                    c.fillStar(fx, fy, u * rnd.range(0.035, 0.06), rnd.range(0, kPi),
                               mix(m.particle, rgb(0xffb020), rnd.next()), 1.0, 5, 0.5);
            }
            prev = next;
        }
        for (int i = 0; i < 40; ++i) {
            const double x = rnd.range(0, w), y = rnd.range(0, h);
            if (season == 0)
                c.fillEllipse(x, y, u * 0.014, u * 0.008, rnd.range(0, kPi), m.particle, 0.85);
            else
                c.fillStar(x, y, u * rnd.range(0.015, 0.03), rnd.range(0, kPi),
                           mix(m.particle, rgb(0xffb020), rnd.next()), 0.9, 5, 0.5);
        }
    } else if (season == 1) {
        // Fireworks belong to summer nights. By day the loop doesn't run, and the clouds drawn
        // afterwards partly cover the bursts.
        const int bursts = night ? 3 : 0;
        for (int b = 0; b < bursts; ++b) {
            const double fx = rnd.range(0.15, 0.85) * w, fy = h * rnd.range(0.1, 0.35),
                         r = u * rnd.range(0.12, 0.2);
            firework(c, rnd, fx, fy, r, mix(rgb(0xff6a8a), rgb(0xffe07a), rnd.next()));
        }
        for (int i = 0; i < 5; ++i)
            cloud(c, rnd, rnd.range(0, 1) * w, h * rnd.range(0.1, 0.3), u * rnd.range(0.3, 0.5),
                  night ? rgb(0x3a4a7a) : kWhite, night ? rgb(0x1a2450) : rgb(0xb8d8f0), 0.7);
    } else {
        for (int i = 0; i < 180; ++i) {
            // The soft rim is as wide as the flake's radius, so snow looks out of focus and close
            // to the viewer.
            const double r = u * rnd.range(0.003, 0.012);
            c.softCircle(rnd.range(0, w), rnd.range(0, h), r, r, kWhite, rnd.range(0.5, 0.95));
        }
    }
    finish(c, seedOf(8, card), 0.3);
}

}  // namespace

// Paints over the canvas at whatever size it has. The exclusive or gives the scene's Random a
// different seed from the plain seedOf value, the kind the grain works from. There is no default:
// a motif without a case would leave the canvas as it was.
void drawScene(Canvas& canvas, int thame, int card) {
    Random rnd(seedOf(thame, card) ^ 0x5EEDull);
    switch (Art::thameStyle(thame).motif) {
        case Art::Motif::Sky:
            skyScene(canvas, card, rnd);
            break;
        case Art::Motif::Sea:
            seaScene(canvas, card, rnd);
            break;
        case Art::Motif::Forest:
            forestScene(canvas, card, rnd);
            break;
        case Art::Motif::CityLights:
            cityScene(canvas, card, rnd);
            break;
        case Art::Motif::Flowers:
            flowerScene(canvas, card, rnd);
            break;
        case Art::Motif::Space:
            spaceScene(canvas, card, rnd);
            break;
        case Art::Motif::Geometric:
            geometricScene(canvas, card, rnd);
            break;
        case Art::Motif::Seasons:
            seasonsScene(canvas, card, rnd);
            break;
    }
}

// Returns a fraction that depends on the motif alone. The second parameter has no name because the
// card makes no difference, though horizons vary a little from card to card. The numbers must be
// kept in step with the scenes: 0.55 for the sea lies within its horizon range of 0.48 to 0.6.
double sceneFocus(int thame, int) {
    switch (Art::thameStyle(thame).motif) {
        case Art::Motif::Sky:
            return 0.45;
        case Art::Motif::Sea:
            return 0.55;
        case Art::Motif::Forest:
            return 0.6;
        case Art::Motif::CityLights:
            return 0.62;
        case Art::Motif::Seasons:
            return 0.58;  // the peak above, the lake and what stands by it below
        // Flowers, space and shapes have no horizon to favour, so they use the middle.
        default:
            return 0.5;
    }
}

}  // namespace Pallix::Content

#include "platform/render/blend_copy.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/blend_rows.h"

namespace platform::render {
namespace {

struct Surface {
    SDL_Surface* s;
    Surface(int w, int h)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    std::uint8_t* at(int x, int y) const {
        return static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    }
    void fill(std::mt19937& random) const {
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w * 4; ++x)
                at(0, y)[x] = static_cast<std::uint8_t>(random());
    }
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < s->h; ++y)
            out.insert(out.end(), at(0, y), at(0, y) + s->w * 4);
        return out;
    }
};

// A picture with alphas at both ends among random ones (or opaque: pictures copied without
// blending are), rows padded past their width.
struct Picture {
    int width, height, pitch;
    std::vector<std::uint8_t> bytes;
    Picture(int w, int h, std::mt19937& random, bool opaque = false)
        : width(w), height(h), pitch(w * 4 + 12) {
        bytes.resize(static_cast<std::size_t>(pitch) * h);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (opaque && i % 4 == 3) || i % 12 == 7 ? 255
                       : i % 12 == 3                         ? 0
                                                             : static_cast<std::uint8_t>(random());
    }
    PixelView view() const { return {bytes.data(), pitch, width, height}; }
};

struct Case {
    const char* name;
    SDL_Rect source, target;
    bool flipX, flipY, blend;
    ui::Color tint;
    // The case's copy over a copy of `background`.
    void drawOver(const Surface& background, const Surface& into, const PixelView& picture,
                  const SDL_Rect* clip = nullptr) const {
        std::memcpy(into.s->pixels, background.s->pixels,
                    static_cast<std::size_t>(into.s->pitch) * into.s->h);
        blendCopy(into.s, picture, {source, target, flipX, flipY}, tint, blend, clip);
    }
};

// A surface of 40 x 30; copies that hang over every edge, at their size, scaled up and down,
// mirrored, blended or not, tinted or not.
const Case kCases[] = {
    {"inside, as it is", {0, 0, 17, 9}, {5, 4, 17, 9}, false, false, true, {255, 255, 255, 255}},
    {"over the left edge", {2, 1, 17, 9}, {-6, 3, 17, 9}, false, false, true, {255, 255, 255, 255}},
    {"over the right edge",
     {0, 0, 17, 9},
     {31, 3, 17, 9},
     false,
     false,
     false,
     {255, 255, 255, 255}},
    {"over the top, scaled up",
     {1, 1, 7, 5},
     {4, -9, 23, 17},
     false,
     false,
     true,
     {200, 90, 30, 180}},
    {"over the bottom, scaled down",
     {0, 0, 19, 13},
     {3, 22, 11, 13},
     false,
     false,
     true,
     {255, 255, 255, 128}},
    {"mirrored both ways", {0, 0, 19, 13}, {10, 5, 19, 13}, true, true, true, {255, 255, 255, 255}},
    {"mirrored, scaled, over a corner",
     {3, 2, 13, 9},
     {-5, -4, 29, 21},
     true,
     false,
     false,
     {120, 255, 60, 255}},
    {"unblended, tinted", {0, 0, 19, 13}, {2, 2, 19, 13}, false, false, false, {10, 200, 90, 77}},
    {"clear tint", {0, 0, 19, 13}, {2, 2, 19, 13}, false, false, true, {255, 255, 255, 0}},
};

// A clipped copy leaves exactly the pixels of the whole copy inside the clip, and nothing
// outside it: what keeps a frame painted through its damage the same as a full repaint.
TEST(BlendCopy, AClippedCopyLeavesTheWholeCopysPixelsInsideTheClip) {
    std::mt19937 random(5);
    const Picture translucent(19, 13, random), opaque(19, 13, random, true);
    const SDL_Rect clips[] = {{0, 0, 40, 30}, {0, 0, 1, 1},  {39, 29, 1, 1},  {7, 0, 3, 30},
                              {0, 11, 40, 4}, {12, 6, 9, 7}, {-5, -5, 60, 60}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Picture& picture = c.blend ? translucent : opaque;
        Surface background(40, 30);
        background.fill(random);
        const Surface whole(40, 30);
        c.drawOver(background, whole, picture.view());
        for (const SDL_Rect& clip : clips) {
            const Surface part(40, 30);
            c.drawOver(background, part, picture.view(), &clip);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool inside =
                        x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
                    const Surface& expected = inside ? whole : background;
                    ASSERT_EQ(0, std::memcmp(part.at(x, y), expected.at(x, y), 4))
                        << "clip " << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h
                        << ": pixel " << x << "," << y;
                }
        }
    }
}

// Where each target pixel's colour comes from: the nearest source pixel, mirrored when asked,
// blended by the row loop's arithmetic (blend_rows_test pins that down), or replaced opaque.
TEST(BlendCopy, EachPixelComesFromTheNearestSourcePixel) {
    std::mt19937 random(9);
    const Picture translucent(19, 13, random), opaque(19, 13, random, true);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Picture& picture = c.blend ? translucent : opaque;
        Surface background(40, 30);
        background.fill(random);
        const Surface drawn(40, 30);
        c.drawOver(background, drawn, picture.view());
        const std::uint8_t modulate[4] = {c.tint.r, c.tint.g, c.tint.b,
                                          c.blend ? c.tint.a : std::uint8_t{255}};
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                std::uint8_t expected[4];
                std::memcpy(expected, background.at(x, y), 4);
                const int i = x - c.target.x, j = y - c.target.y;
                if (i >= 0 && i < c.target.w && j >= 0 && j < c.target.h) {
                    // The centre of target pixel i lies at (i + 0.5) / w of the way across.
                    int sx = ((2 * i + 1) * c.source.w) / (2 * c.target.w);
                    int sy = ((2 * j + 1) * c.source.h) / (2 * c.target.h);
                    if (c.flipX) sx = c.source.w - 1 - sx;
                    if (c.flipY) sy = c.source.h - 1 - sy;
                    std::uint8_t source[4];
                    std::memcpy(
                        source,
                        &picture.bytes[static_cast<std::size_t>(c.source.y + sy) * picture.pitch +
                                       (c.source.x + sx) * 4],
                        4);
                    if (c.blend || modulate[0] != 255 || modulate[1] != 255 || modulate[2] != 255)
                        blendCopyRowForms().front().blend(expected, source, 1, modulate);
                    else
                        std::memcpy(expected, source, 4);
                }
                ASSERT_EQ(0, std::memcmp(drawn.at(x, y), expected, 4)) << "pixel " << x << "," << y;
            }
    }
}

// A part that does not lie inside the picture, or an empty one, draws nothing.
TEST(BlendCopy, APartOutsideThePictureDrawsNothing) {
    std::mt19937 random(3);
    const Picture picture(8, 8, random);
    const SDL_Rect parts[] = {{-1, 0, 8, 8}, {0, 0, 9, 8}, {4, 4, 5, 4}, {0, 0, 0, 8}};
    for (const SDL_Rect& part : parts) {
        Surface surface(16, 16);
        surface.fill(random);
        const std::vector<std::uint8_t> before = surface.bytes();
        blendCopy(surface.s, picture.view(), {part, {0, 0, 16, 16}}, {255, 255, 255, 255}, true);
        EXPECT_EQ(surface.bytes(), before)
            << part.x << "," << part.y << " " << part.w << "x" << part.h;
    }
}

}  // namespace
}  // namespace platform::render

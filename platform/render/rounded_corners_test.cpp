/*
 * Rounds opaque pictures and checks alpha alone, since roundCorners leaves the colours as they
 * are.
 */
#include "platform/render/rounded_corners.h"

#include <gtest/gtest.h>

namespace platform::render {
namespace {

Image opaque(int w, int h) {
    Image image;
    image.resize(w, h);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

int alphaAt(const Image& image, int x, int y) {
    return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
}

TEST(RoundCorners, CutsEachCornerAlikeAndLeavesTheRest) {
    ShapeMasks masks;
    Image image = opaque(60, 40);
    roundCorners(image, masks.roundedRect(10, 0));
    for (auto [x, y] : {std::pair{0, 0}, {59, 0}, {0, 39}, {59, 39}})
        EXPECT_EQ(alphaAt(image, x, y), 0) << x << "," << y;
    // Mirror images of one another, partly covered along the arc.
    EXPECT_EQ(alphaAt(image, 1, 4), alphaAt(image, 58, 35));
    // (58, 35) is (1, 4) mirrored through the centre of 60 x 40, and (4, 1) is its mirror across
    // the corner's diagonal.
    EXPECT_EQ(alphaAt(image, 1, 4), alphaAt(image, 4, 1));
    EXPECT_GT(alphaAt(image, 1, 4), 0);
    EXPECT_LT(alphaAt(image, 1, 4), 255);
    // (10, 10) and (49, 29) are the pixels diagonally just inside the corner squares, so they
    // catch a corner cut one pixel too large.
    for (auto [x, y] : {std::pair{30, 0}, {0, 20}, {10, 10}, {30, 20}, {49, 29}})
        EXPECT_EQ(alphaAt(image, x, y), 255) << x << "," << y;

    // Two corners of radius 10 need 20 pixels, and 12 is less.
    Image tiny = opaque(12, 12);  // smaller than two corners: untouched
    roundCorners(tiny, masks.roundedRect(10, 0));
    EXPECT_EQ(alphaAt(tiny, 0, 0), 255);
}

}  // namespace
}  // namespace platform::render

#include "app/art/canvas.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace Pallix::Art {
namespace {

// An opaque picture of odd size with no two neighbours alike.
platform::render::Image speckled(int width, int height) {
    platform::render::Image image;
    image.resize(width, height);
    Random random(0x5eed);
    for (std::size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(random.below(256));
    return image;
}

// A picture doubled onto an opaque canvas takes a path of its own; it must give the pixels
// of the general bilinear path. One texel in a far corner made barely translucent sends the
// same picture down the general path: every pixel away from that corner must agree.
TEST(CanvasDraw, APictureDoubledGivesThePixelsOfTheGeneralPath) {
    for (const auto& [width, height] : {std::pair{7, 5}, std::pair{1, 1}, std::pair{2, 9}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const platform::render::Image picture = speckled(width, height);
        platform::render::Image marked = picture;
        marked.rgba[marked.rgba.size() - 1] = 254;  // the bottom-right texel

        Canvas doubled(2 * width, 2 * height), general(2 * width, 2 * height);
        doubled.draw(picture, 0, 0, 2 * width, 2 * height);
        general.draw(marked, 0, 0, 2 * width, 2 * height);
        int compared = 0;
        for (int y = 0; y < 2 * height; ++y)
            for (int x = 0; x < 2 * width; ++x) {
                if (x >= 2 * width - 3 && y >= 2 * height - 3) continue;  // near the mark
                const std::size_t at = (static_cast<std::size_t>(y) * 2 * width + x) * 4;
                for (int c = 0; c < 4; ++c) {
                    ASSERT_EQ(doubled.image().rgba[at + c], general.image().rgba[at + c])
                        << "pixel " << x << ", " << y << " channel " << c;
                }
                ++compared;
            }
        if (width > 2 || height > 2) {
            EXPECT_GT(compared, 0);
        }
    }
}

}  // namespace
}  // namespace Pallix::Art

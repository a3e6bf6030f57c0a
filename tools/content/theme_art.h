#pragma once
// The sample art of each theme: wallpapers that are scenes of the theme's kind (skies, sea,
// forest, city lights, flowers, space, shapes, seasons) with depth and light, icons cut from
// their wallpapers, and the theme's banner, header and background. The same arguments always
// give the same pixels.

#include "platform/render/image.h"

namespace Pallix::Content {

struct Size {
    int width = 0;
    int height = 0;
};

// Portrait wallpapers at half of 1080x1920 keep a theme bundle at a few megabytes.
struct ArtSizes {
    Size wallpaper{540, 960};
    Size button{160, 160};
    Size background{540, 960};
    Size banner{640, 200};
    Size header{540, 140};
    Size bannerNode{64, 64};
};

// Themes are 1-based, cards 1-based as in the asset names.
platform::render::Image drawWallpaper(int thame, int card, Size size);
platform::render::Image drawButton(int thame, int card, Size size);
platform::render::Image drawBackground(int thame, Size size);
platform::render::Image drawBanner(int thame, Size size);
platform::render::Image drawHeader(int thame, Size size);
platform::render::Image drawBannerNode(Size size);

}  // namespace Pallix::Content

#pragma once
// The pictures the gallery lays out, drawn with the content tool's own code, so that what it
// shows is what the bundles hold: per theme a wallpaper, its icon set, banner, header and
// background; and the app's own pieces (card backs, lock, badge, light).
#include <memory>
#include <vector>

#include "platform/render/image.h"

namespace Pallix::Gallery {

using Picture = std::shared_ptr<const platform::render::Image>;

struct ThemeArt {
    Picture wallpaper;            // the theme's card `featured`
    std::vector<Picture> extras;  // two more of its wallpapers, smaller
    std::vector<Picture> icons;   // Button_1 ... Button_N
    Picture banner, header, background;
};

struct PieceArt {
    std::vector<Picture> cardBacks;  // themes 1 ... 8
    Picture lock, newBadge, burst, burstGold, sparkle;
};

// Themes are 1-based; drawn on a few threads.
ThemeArt drawThemeArt(int thame, int cards);
PieceArt drawPieceArt();
// Every theme's banner, in order.
std::vector<Picture> drawBanners();

}  // namespace Pallix::Gallery

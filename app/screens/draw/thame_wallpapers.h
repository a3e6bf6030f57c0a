#pragma once
// What the draw asks of the theme screen it runs on: the theme's wallpaper pictures, and
// whether one of them is open full screen. The theme screen implements it; the draw, a layer
// below that screen, knows no more of it than this.

#include <memory>
#include <vector>

#include "platform/render/image.h"

namespace Pallix {

class ThameWallpapers {
  public:
    using Sprite = std::shared_ptr<const platform::render::Image>;

    virtual ~ThameWallpapers() = default;
    // True while a wallpaper is shown full screen.
    virtual bool IsShow() const = 0;
    // The wallpaper of 0-based card n; empty for a card without one (or out of range).
    virtual Sprite GetWallpaperSprite(int n) const = 0;
    // The same scaled once to width x height (the results' cards): a picture of the size it
    // is shown at, the full-size one let go. What PrepareWallpaperSprites started is waited for.
    virtual Sprite GetWallpaperSprite(int n, int width, int height) const = 0;
    // Starts decoding and scaling these cards' wallpapers on the engine's workers.
    virtual void PrepareWallpaperSprites(const std::vector<int>& cards, int width, int height) = 0;
};

}  // namespace Pallix

#pragma once
// What the sample content is: the 18 bundles in the order of the name table, each with the
// assets the screens load from it and how each image is drawn. Images are drawn on demand, so
// a whole theme never sits in memory at once.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/asset_bundle_type.h"
#include "platform/render/image.h"
#include "tools/content/theme_art.h"

namespace Pallix::Content {

struct ContentOptions {
    int cardCount = 30;            // cards of every theme
    ArtSizes sizes;                // pixel sizes of the art
    std::optional<int> onlyThame;  // only this theme's two bundles, the header and BannerNode
};

struct AssetSource {
    std::string name;  // "Wallpaper_1", "Button_1", "Background", "Banner", "Header_3", ...
    std::function<platform::render::Image()> draw;
};

struct BundlePlan {
    std::string_view readable;  // "Thame_01"
    std::string_view storage;   // upper-case MD5 of the readable name
    AssetBundleType type;       // the catalogue's "Type"
    std::vector<AssetSource> assets;
};

// The catalogue "Type" of a known readable name: Thame, Banner, Header or BannerNode.
AssetBundleType bundleType(std::string_view readable);

// std::invalid_argument for a card count below 1 or a theme outside 1..8.
std::vector<BundlePlan> planContent(const ContentOptions& options);

}  // namespace Pallix::Content

/*
 * Turns the options into a list of bundles to build, without drawing anything. planContent checks
 * the options, walks the name table, asks bundleType what each name stands for and attaches
 * closures that draw its images later. Those closures hold copies of the numbers and sizes they
 * need, so a plan outlives the options it was made from.
 */
#include "tools/content/content_plan.h"

#include <stdexcept>

#include "app/content/bundle_names.h"

namespace Pallix::Content {
namespace {

// The number is not padded: card 2 ends in "_2", unlike the two digits in bundle names such as
// Thame_03.
std::string numbered(AssetBundleType stem, int n) {
    return std::string(AssetBundleKeyName(stem)) + "_" + std::to_string(n);
}

// Wallpapers and buttons alternate by card and the background comes last, so 30 cards give 61
// assets. Each closure captures the theme, card and size by value, because it runs after this
// function has returned.
std::vector<AssetSource> thameAssets(int thame, const ContentOptions& o) {
    std::vector<AssetSource> assets;
    for (int k = 1; k <= o.cardCount; ++k) {
        assets.push_back({numbered(AssetBundleType::Wallpaper, k),
                          [=, size = o.sizes.wallpaper] { return drawWallpaper(thame, k, size); }});
        assets.push_back({numbered(AssetBundleType::Button, k),
                          [=, size = o.sizes.button] { return drawButton(thame, k, size); }});
    }
    assets.push_back({std::string(AssetBundleKeyName(AssetBundleType::Background)),
                      [=, size = o.sizes.background] { return drawBackground(thame, size); }});
    return assets;
}

}  // namespace

AssetBundleType bundleType(std::string_view readable) {
    if (BundleNames::ThameNum(readable)) return AssetBundleType::Thame;
    if (readable == AssetBundleKeyName(AssetBundleType::Header)) return AssetBundleType::Header;
    if (readable == AssetBundleKeyName(AssetBundleType::BannerNode))
        return AssetBundleType::BannerNode;
    // Banner names are recognised by building each theme's name and comparing, so a banner name
    // with a number outside the range falls through to the exception.
    for (int n = 1; n <= BundleNames::kThameCount; ++n)
        if (BundleNames::BannerName(n) == readable) return AssetBundleType::Banner;
    throw std::invalid_argument("unknown bundle " + std::string(readable));
}

std::vector<BundlePlan> planContent(const ContentOptions& o) {
    // Both checks come before any planning, so bad options yield no partial plan.
    if (o.cardCount < 1) throw std::invalid_argument("the card count must be at least 1");
    if (o.onlyThame && (*o.onlyThame < 1 || *o.onlyThame > BundleNames::kThameCount))
        throw std::invalid_argument("the theme must be 1 to " +
                                    std::to_string(BundleNames::kThameCount));
    const auto wanted = [&](int thame) { return !o.onlyThame || *o.onlyThame == thame; };

    std::vector<BundlePlan> plans;
    for (const BundleName& name : BundleNames::All()) {
        BundlePlan plan{name.readable, name.storage, bundleType(name.readable), {}};
        // A continue inside this switch moves on to the next name, so a bundle of an unwanted
        // theme is never added.
        switch (plan.type) {
            case AssetBundleType::Thame: {
                const int thame = *BundleNames::ThameNum(name.readable);
                if (!wanted(thame)) continue;
                plan.assets = thameAssets(thame, o);
                break;
            }
            case AssetBundleType::Banner: {
                int thame = 1;
                // The search needs no upper bound: bundleType returned Banner only after matching
                // this name against one of the same theme numbers.
                while (BundleNames::BannerName(thame) != name.readable)
                    ++thame;
                if (!wanted(thame)) continue;
                plan.assets.push_back(
                    {std::string(AssetBundleKeyName(AssetBundleType::Banner)),
                     [thame, size = o.sizes.banner] { return drawBanner(thame, size); }});
                break;
            }
            case AssetBundleType::Header:
                // Includes all themes even when one is selected, so the header bundle does not
                // depend on onlyThame.
                for (int n = 1; n <= BundleNames::kThameCount; ++n)
                    plan.assets.push_back(
                        {numbered(AssetBundleType::Header, n),
                         [n, size = o.sizes.header] { return drawHeader(n, size); }});
                break;
            // BannerNode is the only type left that bundleType can return.
            default:
                plan.assets.push_back(
                    {std::string(AssetBundleKeyName(AssetBundleType::BannerNode)),
                     [size = o.sizes.bannerNode] { return drawBannerNode(size); }});
                break;
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

}  // namespace Pallix::Content

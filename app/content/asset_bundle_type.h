#pragma once
// The kinds of asset bundle and the key words from which bundle and asset names are formed.
// Each kind's value is the index of its key word, and the server sends the value as a bundle's
// "Type".

#include <array>
#include <cstdint>
#include <string_view>

namespace Pallix {

enum class AssetBundleType : std::int32_t {
    Banner = 0,      // banner bundles; also the asset name inside one
    Thame = 1,       // theme bundles; stem of their names
    Header = 2,      // the header bundle; stem of its asset names
    BannerNode = 3,  // listed by the server, loaded by no screen
    Wallpaper = 4,   // stem of wallpaper asset names inside a theme bundle
    Button = 5,      // stem of icon-button asset names inside a theme bundle
    Background = 6,  // the background asset inside a theme bundle
};

// The key words in value order.
inline constexpr std::array<std::string_view, 7> kAssetBundleKeyNames = {
    "Banner", "Thame", "Header", "BannerNode", "Wallpaper", "Button", "Background"};

// The key word of `type`; std::out_of_range for a value without one (the server may send any
// number as a type).
std::string_view AssetBundleKeyName(AssetBundleType type);

}  // namespace Pallix

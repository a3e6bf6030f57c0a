#pragma once
// Typed loads from a loaded asset bundle. T is platform::net::Asset (any asset) or
// platform::render::Image (the decoded picture of an image asset).
//
//   auto header = AssetBundleExtention::LoadAssetToUnload<platform::render::Image>(bundle,
//   "Header_1");

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/net/asset_bundle.h"
#include "platform/render/image.h"
#include "toolkit/extensions/errors.h"

namespace Corvane::Runtime::Extensions {

struct AssetBundleExtention {
    AssetBundleExtention() = delete;

    // The named asset as T; null when the bundle has none (or is gone), InvalidCastException
    // when it is there as another kind, or as an image whose bytes do not decode.
    template <class T>
    static std::shared_ptr<const T> LoadAsset(const platform::net::AssetBundle* self,
                                              std::string_view name);

    // LoadAsset, then the bundle is unloaded; the returned asset stays usable.
    template <class T>
    static std::shared_ptr<const T> LoadAssetToUnload(platform::net::AssetBundle& self,
                                                      std::string_view name) {
        auto asset = LoadAsset<T>(&self, name);
        self.unload();
        return asset;
    }
};

template <class T>
std::shared_ptr<const T> AssetBundleExtention::LoadAsset(const platform::net::AssetBundle* self,
                                                         std::string_view name) {
    static_assert(
        std::is_same_v<T, platform::net::Asset> || std::is_same_v<T, platform::render::Image>,
        "assets load as platform::net::Asset or platform::render::Image");
    auto asset = self ? self->loadAsset(name) : nullptr;
    if (!asset) return nullptr;
    if constexpr (std::is_same_v<T, platform::net::Asset>) {
        return asset;
    } else {
        auto image = asset->kind() == platform::net::AssetKind::Image ? asset->image() : nullptr;
        if (!image)
            throw Corvane::Extensions::InvalidCastException("asset \"" + std::string(name) +
                                                            "\" is not an image");
        return image;
    }
}

}  // namespace Corvane::Runtime::Extensions

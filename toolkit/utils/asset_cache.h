#pragma once
// A loaded bundle kept with the version and CRC it was loaded under.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/net/asset_bundle.h"
#include "toolkit/extensions/asset_bundle_extention.h"

namespace Corvane::Runtime::Utils {

class AssetCache {
  public:
    AssetCache(std::shared_ptr<platform::net::AssetBundle> assetBundle, std::int32_t version,
               std::uint32_t crc)
        : assetBundle_(std::move(assetBundle)), version_(version), crc_(crc) {}

    const std::shared_ptr<platform::net::AssetBundle>& AssetBundle() const { return assetBundle_; }
    std::int32_t Version() const { return version_; }
    std::uint32_t CRC() const { return crc_; }

    // See AssetBundleExtention::LoadAsset: null when absent, InvalidCastException when of
    // another kind.
    template <class T>
    std::shared_ptr<const T> loadAsset(std::string_view name) const {
        return Extensions::AssetBundleExtention::LoadAsset<T>(assetBundle_.get(), name);
    }

  private:
    std::shared_ptr<platform::net::AssetBundle> assetBundle_;
    std::int32_t version_;
    std::uint32_t crc_;
};

}  // namespace Corvane::Runtime::Utils

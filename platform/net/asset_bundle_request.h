#pragma once
// The asynchronous load of one named asset from a loaded bundle. A load here only looks the
// asset up (an image decodes on its first use), so it finishes when it is first polled or
// read; reading the asset before then finishes it at once.

#include <memory>
#include <string>
#include <string_view>

#include "platform/net/asset_bundle.h"

namespace platform::net {

class AssetBundleRequest {
  public:
    // A null bundle loads nothing: the request is done with a null asset.
    AssetBundleRequest(std::shared_ptr<const AssetBundle> bundle, std::string_view name);

    bool isDone();
    // The named asset, or null when the bundle has none (or had been unloaded).
    std::shared_ptr<const Asset> asset();

  private:
    void finish();

    std::shared_ptr<const AssetBundle> bundle_;
    std::string name_;
    std::shared_ptr<const Asset> asset_;
    bool done_ = false;
};

}  // namespace platform::net

/*
 * Resolves a named asset on first use: both accessors go through finish(), which looks the name up
 * once and keeps the result.
 */
#include "platform/net/asset_bundle_request.h"

#include <utility>

namespace platform::net {

AssetBundleRequest::AssetBundleRequest(std::shared_ptr<const AssetBundle> bundle,
                                       std::string_view name)
    : bundle_(std::move(bundle)), name_(name) {}

bool AssetBundleRequest::isDone() {
    finish();
    return done_;
}

std::shared_ptr<const Asset> AssetBundleRequest::asset() {
    finish();
    return asset_;
}

void AssetBundleRequest::finish() {
    if (done_) return;
    if (bundle_) asset_ = bundle_->loadAsset(name_);
    bundle_.reset();  // the request does not keep the bundle loaded
    // Set even when the lookup found nothing, so a miss is not looked up again.
    done_ = true;
}

}  // namespace platform::net

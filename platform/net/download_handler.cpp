/*
 * Hands a request's body out as text or opens it as an asset bundle, trying the cache first when a
 * version hash was given. A usable cached copy ends the request in beginLocally; otherwise the
 * transfer fills data_ and finish opens it, checks its CRC and queues the cache write. Both paths
 * share checkCrc and drop a bundle that fails it.
 */
#include "platform/net/download_handler.h"

#include <exception>

#include "platform/engine/log.h"
#include "platform/net/bundle_cache.h"
#include "platform/net/web_request.h"

namespace platform::net {

std::string DownloadHandler::text() const {
    if (!offersText()) return {};
    return std::string(data_.begin(), data_.end());
}

DownloadHandlerAssetBundle::DownloadHandlerAssetBundle(std::uint32_t crc) : crc_(crc) {}

DownloadHandlerAssetBundle::DownloadHandlerAssetBundle(Hash128 hash, std::uint32_t crc,
                                                       std::filesystem::path cacheRoot)
    : crc_(crc),
      hash_(hash),
      cacheRoot_(cacheRoot.empty() ? BundleCache::defaultRoot() : std::move(cacheRoot)) {}

// Needs bundle_ to be set, since it is dereferenced as soon as crc_ is non-zero. A crc_ of 0 skips
// the check.
std::string DownloadHandlerAssetBundle::checkCrc() const {
    if (crc_ == 0 || bundle_->crc() == crc_) return {};
    return "CRC Mismatch: expected " + std::to_string(crc_) + ", the bundle has " +
           std::to_string(bundle_->crc());
}

std::optional<std::string> DownloadHandlerAssetBundle::beginLocally(const WebRequest& request) {
    if (!hash_) return std::nullopt;
    auto name = BundleCache::nameFromUrl(request.url());
    if (!name)
        return "Cannot cache an asset bundle whose address names no valid bundle: " + request.url();
    BundleCache cache(cacheRoot_);
    auto bytes = cache.read(*name, *hash_);
    if (!bytes) return std::nullopt;
    auto opened = AssetBundle::open(std::move(*bytes));
    if (opened.bundle) {
        bundle_ = std::move(opened.bundle);
        if (checkCrc().empty()) {
            fromCache_ = true;
            return std::string();
        }
        // A copy that opened but has the wrong CRC must not stay where assetBundle() would hand it
        // out. It then falls through to the removal below, like a copy that did not open.
        bundle_.reset();
    }
    // A damaged or stale copy: drop it and fetch the bundle again.
    Log::warning("[BundleCache] dropping unreadable " + cache.pathFor(*name, *hash_).string() +
                 (opened.error.empty() ? std::string() : ": " + opened.error));
    cache.remove(*name, *hash_);
    return std::nullopt;
}

std::string DownloadHandlerAssetBundle::finish(const WebRequest& request) {
    auto opened = AssetBundle::open(std::move(data_));
    // The bytes have been given away to be opened; clearing puts data_ into a known, empty state,
    // so data() returns nothing after this.
    data_.clear();
    if (!opened.bundle) return "Failed to open the downloaded asset bundle: " + opened.error;
    bundle_ = std::move(opened.bundle);
    if (auto mismatch = checkCrc(); !mismatch.empty()) {
        bundle_.reset();
        return mismatch;
    }
    if (!hash_) return {};
    auto name = BundleCache::nameFromUrl(request.url());
    if (!name) {
        // A bundle that cannot be filed counts as a failed request, so it is dropped along with
        // the error text.
        bundle_.reset();
        return "Cannot cache an asset bundle whose address names no valid bundle: " + request.url();
    }
    // The bundle is the app's at once; its file is written behind it.
    BundleCache(cacheRoot_).storeInBackground(*name, *hash_, bundle_->sharedFileBytes());
    return {};
}

}  // namespace platform::net

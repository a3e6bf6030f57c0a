#include "app/content/asset_bundle_loader.h"

#include <stdexcept>
#include <utility>

#include "app/content/bundle_names.h"
#include "app/content/engine_env.h"
#include "app/content/observable_web_request.h"
#include "app/core/game_config.h"
#include "platform/engine/log.h"
#include "platform/net/bundle_cache.h"
#include "toolkit/cryptography/cipher.h"
#include "toolkit/utils/all_in_order.h"

namespace Pallix {

namespace rx = platform::rx;

std::string_view AssetBundleLoader::checkedName(std::string_view name) {
    if (!BundleNames::ReadableName(name))
        throw std::invalid_argument("unknown asset bundle storage name");
    return name;
}

std::string AssetBundleLoader::GetDownloadUrl(std::string_view name) {
    checkedName(name);
    platform::Log::info("Name: " + std::string(name) +
                        ", Hash: " + Corvane::Runtime::Cryptography::Cipher::md5(name));
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return GameConfig::Asset_Server_Url + EngineEnv::AssetBundleDirectoryName() + "/" + lower +
           ".asset";
}

std::string AssetBundleLoader::GetDownloadUrl(std::string_view name, std::uint32_t crc) {
    return GetDownloadUrl(name) + "?crc=" + std::to_string(crc);
}

rx::Observable<AssetBundleLoader::Bundle> AssetBundleLoader::StartCacheOrDownload(
    std::string name, platform::net::Hash128 hash, std::uint32_t crc, int retryCount,
    bool hasCrcQuery) {
    return rx::defer([name = std::move(name), hash, crc, retryCount, hasCrcQuery] {
        const std::string url = hasCrcQuery ? GetDownloadUrl(name, crc) : GetDownloadUrl(name);
        // Each attempt subscribes the download anew, so each sends a new request.
        return ObservableWebRequest::LoadFromCacheOrDownload(url, hash, 0).retry(retryCount);
    });
}

rx::Observable<AssetBundleLoader::Bundle> AssetBundleLoader::StartCacheOrDownload(
    const CacheInfo& info, int retryCount, bool hasCrcQuery) {
    return StartCacheOrDownload(info.Name, info.Hash, info.CRC, retryCount, hasCrcQuery);
}

rx::Observable<std::vector<AssetBundleLoader::Bundle>> AssetBundleLoader::StartCacheOrDownload(
    const std::vector<CacheInfo>& list, int retryCount, bool hasCrcQuery) {
    std::vector<rx::Observable<Bundle>> streams;
    streams.reserve(list.size());
    for (const auto& info : list)
        streams.push_back(StartCacheOrDownload(info, retryCount, hasCrcQuery));

    return Corvane::Runtime::Utils::AllInOrder(std::move(streams));
}

AssetBundleLoader::Asset AssetBundleLoader::Download(const Bundle& asset, std::string_view nam) {
    // Loading from a bundle in memory finishes at once: no waiting routine is needed.
    return asset ? asset->loadAsset(nam) : nullptr;
}

AssetBundleLoader::Asset AssetBundleLoader::DownloadAndDelete(const Bundle& asset,
                                                              std::string_view nam) {
    auto loaded = Download(asset, nam);
    if (asset) asset->unload();
    return loaded;
}

bool AssetBundleLoader::CleanCache() {
    return platform::net::clearBundleCache();
}

}  // namespace Pallix

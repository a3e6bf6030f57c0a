/*
 * Turns bundle names into download addresses, and addresses plus hashes into streams of loaded
 * bundles. The list form builds one single-bundle stream per record and joins them, so each bundle
 * has its own attempts. A bundle that has arrived is then handed to the asset functions, which
 * start a load and read its result in the same call. The address depends on the global server
 * setting at the moment it is built.
 */
#include "app/content/asset_bundle_loader.h"

#include <utility>

#include "app/content/engine_env.h"
#include "app/content/observable_web_request.h"
#include "app/core/game_config.h"
#include "app/core/task_runner.h"
#include "platform/engine/log.h"
#include "platform/net/bundle_cache.h"
#include "toolkit/cryptography/cipher.h"
#include "toolkit/utils/all_in_order.h"

namespace Pallix {

namespace rx = platform::rx;

namespace {

// The lower-cased name as one path segment: whatever it holds ("/", "?", "%", "..") stays
// inside the file name instead of reshaping the address. Storage names pass unchanged.
std::string fileSegment(std::string_view name) {
    // Upper-case digits are used in the escapes although the name itself is lowered.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string segment;
    segment.reserve(name.size());
    for (const char c : name) {
        // The byte must be unsigned: a negative char would shift to a negative index into kHex.
        // Byte 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') {
            segment += static_cast<char>(byte - 'A' + 'a');
        } else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
                   byte == '_' || byte == '.' || byte == '~') {
            segment += c;
        } else {
            segment += '%';
            segment += kHex[byte >> 4];
            segment += kHex[byte & 0xF];
        }
    }
    return segment;
}

}  // namespace

std::string AssetBundleLoader::GetDownloadUrl(std::string_view name) {
    platform::Log::info("Name: " + std::string(name) +
                        ", Hash: " + Corvane::Runtime::Cryptography::Cipher::md5(name));
    return GameConfig::Asset_Server_Url + EngineEnv::AssetBundleDirectoryName() + "/" +
           fileSegment(name) + ".asset";
}

// Goes through the plain form, so it logs as well. A CRC of 0 is still written, as "?crc=0".
std::string AssetBundleLoader::GetDownloadUrl(std::string_view name, std::uint32_t crc) {
    return GetDownloadUrl(name) + "?crc=" + std::to_string(crc);
}

rx::Observable<AssetBundleLoader::Bundle> AssetBundleLoader::StartCacheOrDownload(
    std::string name, platform::net::Hash128 hash, std::uint32_t crc, int retryCount,
    bool hasCrcQuery) {
    // Deferring means the server setting is read, and the name logged, once per subscription and
    // not once per attempt. The arguments are held by value because the stream can outlive this
    // call.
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
    // Nothing is requested while this list is filled, as each element is itself deferred.
    std::vector<rx::Observable<Bundle>> streams;
    streams.reserve(list.size());
    for (const auto& info : list)
        streams.push_back(StartCacheOrDownload(info, retryCount, hasCrcQuery));

    return Corvane::Runtime::Utils::AllInOrder(std::move(streams));
}

AssetBundleLoader::Asset AssetBundleLoader::Download(const Bundle& asset, std::string_view nam) {
    auto request = std::make_shared<platform::net::AssetBundleRequest>(asset, nam);
    // The request is shared between the routine and this function, so it lives until both are done
    // with it, whichever ends last.
    TaskRunner::StartStaticRoutine(Download(request));
    return request->asset();
}

platform::Routine AssetBundleLoader::Download(
    std::shared_ptr<platform::net::AssetBundleRequest> request) {
    // The check comes before the wait, so a request that is already done costs no frame. The
    // pointer is taken by value to keep the request alive across the suspensions.
    while (!request->isDone())
        co_await platform::wait::nextFrame();
}

AssetBundleLoader::Asset AssetBundleLoader::DownloadAndDelete(const Bundle& asset,
                                                              std::string_view nam) {
    // The asset must be fetched before the unload, because an unloaded bundle no longer gives any
    // out.
    auto loaded = Download(asset, nam);
    if (asset) asset->unload();
    return loaded;
}

bool AssetBundleLoader::CleanCache() {
    return platform::net::clearBundleCache();
}

}  // namespace Pallix

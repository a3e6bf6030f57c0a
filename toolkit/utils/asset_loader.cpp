/*
 * Builds bundle addresses from readable names and turns each into a stream that downloads through
 * the cache, takes out the bundle and retries on failure. The list overload goes through the
 * CacheInfo overload to the one that sends the request, and AllInOrder gathers the results.
 * BaseUrl and DirectoryName are shared static state and must be set before a stream is built.
 */
#include "toolkit/utils/asset_loader.h"

#include <utility>

#include "platform/net/bundle_cache.h"
#include "platform/net/web_request.h"
#include "toolkit/cryptography/cipher.h"
#include "toolkit/network/web_request_stream.h"
#include "toolkit/utils/all_in_order.h"

namespace Corvane::Runtime::Utils {

namespace rx = platform::rx;

std::string AssetLoader::getDownloadUrl(std::string_view name) {
    // The digest is all the name contributes, so no name can reshape the address.
    return BaseUrl + "/" + DirectoryName + "/" + Cryptography::Cipher::md5(name) + ".asset";
}

std::string AssetLoader::getDownloadUrl(std::string_view name, std::uint32_t crc) {
    return getDownloadUrl(name) + "?crc=" + std::to_string(crc);
}

bool AssetLoader::cleanCache() {
    return platform::net::clearBundleCache();
}

rx::Observable<AssetLoader::Bundle> AssetLoader::startCacheOrDownload(std::string name,
                                                                      platform::net::Hash128 hash,
                                                                      std::uint32_t crc,
                                                                      int retryCount,
                                                                      bool hasCrcQuery) {
    // The address is fixed here, not at subscription, so a later change of BaseUrl or
    // DirectoryName does not reach this stream or its retries.
    std::string url = hasCrcQuery ? getDownloadUrl(name, crc) : getDownloadUrl(name);
    return Network::WebRequestStream::send([url = std::move(url), hash, crc] {
               return platform::net::WebRequest::getAssetBundle(url, hash, crc);
           })
        .select([](const Network::WebRequestStream::Request& request) -> Bundle {
            // A handler of another kind yields a null bundle as an ordinary value, not an error,
            // so it is not retried and subscribers must expect null.
            auto* handler = dynamic_cast<platform::net::DownloadHandlerAssetBundle*>(
                request->downloadHandler());
            return handler ? handler->assetBundle() : nullptr;
        })
        .retry(retryCount);
}

rx::Observable<AssetLoader::Bundle> AssetLoader::startCacheOrDownload(const CacheInfo& info,
                                                                      int retryCount,
                                                                      bool hasCrcQuery) {
    return startCacheOrDownload(info.Name, info.Hash, info.CRC, retryCount, hasCrcQuery);
}

rx::Observable<std::vector<AssetLoader::Bundle>> AssetLoader::startCacheOrDownload(
    const std::vector<CacheInfo>& list, int retryCount, bool hasCrcQuery) {
    // Each member retries by itself, so one failing download does not restart the others, and the
    // list fails only when a member has used up its attempts.
    std::vector<rx::Observable<Bundle>> streams;
    streams.reserve(list.size());
    for (const auto& info : list)
        streams.push_back(startCacheOrDownload(info, retryCount, hasCrcQuery));
    return AllInOrder(std::move(streams));
}

}  // namespace Corvane::Runtime::Utils

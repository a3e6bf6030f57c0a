#pragma once
// The older bundle loader: bundles addressed by their readable name, whose file name on the
// server is the MD5 of that name, downloaded through the cache with the CRC checked by the
// download itself. Where the server keeps them is set by the app (BaseUrl, DirectoryName).
//
//   AssetLoader::startCacheOrDownload("Header", hash, crc, 3, true).subscribe(...);

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/asset_bundle.h"
#include "platform/net/hash128.h"
#include "platform/rx/rx.h"

namespace Corvane::Runtime::Utils {

class AssetLoader {
  public:
    using Bundle = std::shared_ptr<platform::net::AssetBundle>;

    struct CacheInfo {
        std::string Name;  // readable name
        platform::net::Hash128 Hash;
        std::uint32_t CRC = 0;
    };

    AssetLoader() = delete;

    // The asset server's base address (a "/" follows it in every address) and the directory
    // of this build's bundles under it.
    static inline std::string BaseUrl;
    static inline std::string DirectoryName;

    // BaseUrl + "/" + DirectoryName + "/" + MD5(name) + ".asset".
    static std::string getDownloadUrl(std::string_view name);
    // The same + "?crc=" + the CRC as an unsigned decimal.
    static std::string getDownloadUrl(std::string_view name, std::uint32_t crc);
    // Empties the local bundle cache; false when something could not be removed.
    static bool cleanCache();

    // One bundle, `retryCount` attempts in all, each a new request; a non-zero CRC must match
    // the downloaded bundle, or the attempt fails.
    static platform::rx::Observable<Bundle> startCacheOrDownload(std::string name,
                                                                 platform::net::Hash128 hash,
                                                                 std::uint32_t crc, int retryCount,
                                                                 bool hasCrcQuery);
    static platform::rx::Observable<Bundle> startCacheOrDownload(const CacheInfo& info,
                                                                 int retryCount, bool hasCrcQuery);
    // All side by side; the bundles in list order, or the first final failure.
    static platform::rx::Observable<std::vector<Bundle>> startCacheOrDownload(
        const std::vector<CacheInfo>& list, int retryCount, bool hasCrcQuery);
};

}  // namespace Corvane::Runtime::Utils

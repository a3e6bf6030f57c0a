#pragma once
// A bundle record of the bundle table turned into a loaded bundle and the assets inside it:
// the download address on the asset server, the cached download (a copy under the same
// 128-bit hash is used without network) with its attempts, several bundles side by side.
//
//   AssetBundleLoader::StartCacheOrDownload(info, 3, true).subscribe([](const Bundle& b) {
//       auto banner = AssetBundleLoader::DownloadAndDelete(b, "Banner");
//   });
//
// Any name gets an address, with the characters that would reshape it percent-encoded; the
// local cache keeps only bundles whose name is a plain word (platform/net/bundle_cache.h), so
// an odd name fails its download with a WebRequestErrorException and touches no file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/net/asset_bundle.h"
#include "platform/net/asset_bundle_request.h"
#include "platform/net/hash128.h"
#include "platform/rx/rx.h"

namespace Pallix {

class AssetBundleLoader {
  public:
    using Bundle = std::shared_ptr<platform::net::AssetBundle>;
    using Asset = std::shared_ptr<const platform::net::Asset>;

    struct CacheInfo {
        std::string Name;  // storage name, 32 upper-case hexadecimal digits
        platform::net::Hash128 Hash;
        std::uint32_t CRC = 0;
    };

    AssetBundleLoader() = delete;

    // One bundle, `retryCount` attempts in all; each subscription downloads anew (or hits the
    // cache). The CRC travels only in the address: the bytes are not checked against it.
    static platform::rx::Observable<Bundle> StartCacheOrDownload(std::string name,
                                                                 platform::net::Hash128 hash,
                                                                 std::uint32_t crc, int retryCount,
                                                                 bool hasCrcQuery);
    static platform::rx::Observable<Bundle> StartCacheOrDownload(const CacheInfo& info,
                                                                 int retryCount, bool hasCrcQuery);
    // All at once; the bundles in list order once every one has arrived, the first final
    // failure otherwise. An empty list gives an empty array at once.
    static platform::rx::Observable<std::vector<Bundle>> StartCacheOrDownload(
        const std::vector<CacheInfo>& list, int retryCount, bool hasCrcQuery);

    // Asset server base + bundle directory + "/" + lower-case name + ".asset". Logs the name
    // and the MD5 of it.
    static std::string GetDownloadUrl(std::string_view name);
    // The same + "?crc=" + the CRC as an unsigned decimal.
    static std::string GetDownloadUrl(std::string_view name, std::uint32_t crc);

    // The named asset of a loaded bundle, null when it has none; the bundle stays loaded. The
    // load is started asynchronously with its waiting routine on the TaskRunner, and the asset
    // is read at once, which finishes it. Needs a running engine.
    static Asset Download(const Bundle& asset, std::string_view nam);
    // That waiting routine: one step per frame until the load is done.
    static platform::Routine Download(std::shared_ptr<platform::net::AssetBundleRequest> request);
    // The same, then the bundle is unloaded; the asset stays usable.
    static Asset DownloadAndDelete(const Bundle& asset, std::string_view nam);

    // Empties the local bundle cache; false when something could not be removed.
    static bool CleanCache();
};

}  // namespace Pallix

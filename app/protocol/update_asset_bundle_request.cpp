/*
 * Builds the complete body of the bundle update call while the request is constructed. The shorter
 * constructor takes the current envelope and delegates to the longer one, which fills in the URL,
 * version and system info from it.
 */
#include "app/protocol/update_asset_bundle_request.h"

#include "toolkit/extensions/hashtable_extensions.h"

namespace Pallix {

using Corvane::Extensions::HashtableExtensions;
using platform::json::Object;

UpdateAssetBundleRequest::UpdateAssetBundleRequest(const std::string& name,
                                                   const platform::net::Hash128& hash,
                                                   AssetBundleType type, std::int32_t platform,
                                                   std::int64_t crc)
    : UpdateAssetBundleRequest(name, hash, type, platform, crc, RequestEnvelope::Current()) {}

// Path begins with a slash and is appended as it is, so a server URL ending in "/api" gives
// "/api/UpdateAssetBundle"; one with a trailing slash would give two slashes in a row.
UpdateAssetBundleRequest::UpdateAssetBundleRequest(const std::string& name,
                                                   const platform::net::Hash128& hash,
                                                   AssetBundleType type, std::int32_t platform,
                                                   std::int64_t crc,
                                                   const RequestEnvelope& envelope)
    : HttpRequest(envelope.serverUrl + std::string(Path), envelope.appVersion) {
    Body().set("SessionId", "");
    Body().set("Data", Object{{"Name", name},
                              {"Hash", hash.toString()},
                              {"Type", static_cast<std::int32_t>(type)},
                              {"Platform", platform},
                              {"CRC", crc},
                              {"SystemInfo", HashtableExtensions::ToJson(envelope.systemInfo)}});
}

}  // namespace Pallix

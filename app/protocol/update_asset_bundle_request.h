#pragma once
// The asset-bundle update call: announces a bundle's new version to the server. It belongs to
// the protocol, but no screen sends it. It carries no session.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/content/asset_bundle_type.h"
#include "app/protocol/request_envelope.h"
#include "platform/net/hash128.h"
#include "toolkit/network/http_request.h"

namespace Pallix {

class UpdateAssetBundleRequest : public Corvane::Runtime::Network::HttpRequest {
  public:
    static constexpr std::string_view Path = "/UpdateAssetBundle";

    UpdateAssetBundleRequest(const std::string& name, const platform::net::Hash128& hash,
                             AssetBundleType type, std::int32_t platform, std::int64_t crc);
    // The envelope's session id is not sent: this call always sends "".
    UpdateAssetBundleRequest(const std::string& name, const platform::net::Hash128& hash,
                             AssetBundleType type, std::int32_t platform, std::int64_t crc,
                             const RequestEnvelope& envelope);
};

}  // namespace Pallix

#pragma once
// The launch call's answer: the asset bundles the server offers, each with its version hash
// and CRC. The list is built while the answer is parsed; each entry reads its members on
// demand.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/asset_bundle_entry.h"
#include "app/content/asset_bundle_type.h"
#include "platform/json/date_time.h"
#include "platform/json/value.h"
#include "platform/net/hash128.h"
#include "toolkit/network/success_response.h"

namespace Pallix {

class LaunchResponse : public Corvane::Runtime::Network::SuccessResponse {
  public:
    class AssetBundleParam {
      public:
        explicit AssetBundleParam(platform::json::Object data) : data_(std::move(data)) {}

        const platform::json::Object& Data() const { return data_; }

        std::int64_t Id() const;
        // The storage name, as the server wrote it.
        std::string Name() const;
        // From 32 hexadecimal digits; other text is a FormatException.
        platform::net::Hash128 Hash() const;
        std::uint32_t CRC() const;  // the low 32 bits
        // The low 32 bits, which need not name a known kind.
        AssetBundleType Type() const;
        platform::json::DateTime CreationDate() const;
        platform::json::DateTime UpdateDate() const;

      private:
        platform::json::Object data_;
    };

    // The envelope first (SuccessResponse), then "AssetBundle": an array of objects, required.
    LaunchResponse(const Corvane::Runtime::Network::HeaderMap& headers, std::string_view body);

    const std::vector<AssetBundleParam>& AssetBundle() const { return assetBundle_; }
    // Name, hash, CRC and kind of every bundle, in the answer's order, for the bundle table.
    AssetBundleEntries Entries() const;

  private:
    std::vector<AssetBundleParam> assetBundle_;
};

}  // namespace Pallix

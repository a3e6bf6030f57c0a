#pragma once
// One bundle of the launch answer, as the bundle table enters it.

#include <cstdint>
#include <string>
#include <vector>

#include "app/content/asset_bundle_type.h"
#include "platform/net/hash128.h"

namespace Pallix {

struct AssetBundleEntry {
    std::string Name;  // the storage name, as the server wrote it
    platform::net::Hash128 Hash;
    std::uint32_t CRC = 0;
    AssetBundleType Type{};
};

using AssetBundleEntries = std::vector<AssetBundleEntry>;

}  // namespace Pallix

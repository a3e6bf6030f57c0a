/*
 * Finds a kind's key word by using its value as an index, after a check at both ends: 7 and -1
 * throw instead of reading outside the array.
 */
#include "app/content/asset_bundle_type.h"

#include <stdexcept>
#include <string>

namespace Pallix {

std::string_view AssetBundleKeyName(AssetBundleType type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= static_cast<std::int32_t>(kAssetBundleKeyNames.size()))
        throw std::out_of_range("no asset bundle type " + std::to_string(index));
    return kAssetBundleKeyNames[static_cast<std::size_t>(index)];
}

}  // namespace Pallix

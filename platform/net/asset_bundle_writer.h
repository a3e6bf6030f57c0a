#pragma once
// Writes the bundle container (asset_bundle_format.md), for the content tools and tests.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/asset_bundle.h"

namespace platform::net {

class AssetBundleWriter {
  public:
    // Throws std::invalid_argument for an empty, over-long, NUL-carrying or repeated name.
    AssetBundleWriter& add(std::string name, AssetKind kind, std::span<const std::uint8_t> bytes);
    AssetBundleWriter& add(std::string name, AssetKind kind, std::string_view bytes);
    // The container bytes; throws std::length_error past the format's limits.
    std::vector<std::uint8_t> finish() const;

  private:
    struct Item {
        std::string name;
        AssetKind kind;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Item> items_;
};

}  // namespace platform::net

#pragma once
// Draws, encodes and packs the bundles of a plan, and states each one's version hash (the first
// 16 bytes of the SHA-256 of its bytes) and CRC-32, so unchanged content keeps its hash.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/content/asset_bundle_type.h"
#include "platform/net/hash128.h"
#include "tools/content/content_plan.h"
#include "tools/content/png_encoder.h"

namespace Pallix::Content {

struct PackedBundle {
    std::string_view readable;
    std::string_view storage;
    AssetBundleType type = AssetBundleType::BannerNode;
    std::vector<std::uint8_t> bytes;
    platform::net::Hash128 hash;
    std::uint32_t crc = 0;
};

// A bundle of these bytes with its hash and CRC worked out.
PackedBundle sealBundle(std::string_view readable, std::string_view storage, AssetBundleType type,
                        std::vector<std::uint8_t> bytes);

// Every bundle of the plan, in plan order; the images are drawn and encoded on `workers`
// threads. The first failure is rethrown once the threads have stopped.
std::vector<PackedBundle> packAll(const std::vector<BundlePlan>& plans, const PngEncoder& encoder,
                                  unsigned workers);

}  // namespace Pallix::Content

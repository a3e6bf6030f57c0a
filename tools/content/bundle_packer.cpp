/*
 * Turns bundle plans into finished bundles in two phases: images are drawn and encoded in
 * parallel, then the bundles are packed and sealed one after another in plan order. Each image
 * goes to a slot fixed by its bundle and asset index, so thread timing cannot change the order of
 * the contents.
 */
#include "tools/content/bundle_packer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/crypto/digest.h"
#include "platform/net/asset_bundle_writer.h"
#include "platform/net/crc32.h"
#include "tools/content/parallel.h"

namespace Pallix::Content {
namespace {

using Png = std::vector<std::uint8_t>;

// Image i belongs to asset i, so pngs must be as long as plan.assets and in the same order.
PackedBundle pack(const BundlePlan& plan, const std::vector<Png>& pngs) {
    platform::net::AssetBundleWriter writer;
    for (std::size_t i = 0; i < plan.assets.size(); ++i)
        writer.add(plan.assets[i].name, platform::net::AssetKind::Image, pngs[i]);
    return sealBundle(plan.readable, plan.storage, plan.type, writer.finish());
}

}  // namespace

PackedBundle sealBundle(std::string_view readable, std::string_view storage, AssetBundleType type,
                        std::vector<std::uint8_t> bytes) {
    // Both names are views, so their text has to outlive the returned bundle.
    PackedBundle packed{readable, storage, type, std::move(bytes), {}, 0};
    const auto digest = platform::crypto::sha256(packed.bytes);
    std::copy_n(digest.begin(), packed.hash.bytes.size(), packed.hash.bytes.begin());
    packed.crc = platform::net::crc32(packed.bytes);
    return packed;
}

std::vector<PackedBundle> packAll(const std::vector<BundlePlan>& plans, const PngEncoder& encoder,
                                  unsigned workers) {
    // Images are the unit of work, not bundles: one theme bundle holds most of the pixels.
    std::vector<std::pair<std::size_t, std::size_t>> jobs;
    std::vector<std::vector<Png>> pngs(plans.size());
    for (std::size_t b = 0; b < plans.size(); ++b) {
        // Sized before the threads start, so a worker only assigns to its own slot and no vector
        // grows while others use it.
        pngs[b].resize(plans[b].assets.size());
        // Plans with 2 and 1 assets give the jobs (0,0), (0,1), (1,0).
        for (std::size_t a = 0; a < plans[b].assets.size(); ++a)
            jobs.emplace_back(b, a);
    }

    // One image alone first, so the codec's one-time set-up is not raced.
    encoder.encode(drawBannerNode({1, 1}), "warm-up");
    runParallel(jobs.size(), workers, [&](std::size_t i) {
        const auto [b, a] = jobs[i];
        const AssetSource& asset = plans[b].assets[a];
        pngs[b][a] =
            encoder.encode(asset.draw(), std::string(plans[b].readable) + "-" + asset.name);
    });

    std::vector<PackedBundle> packed;
    for (std::size_t b = 0; b < plans.size(); ++b)
        packed.push_back(pack(plans[b], pngs[b]));
    return packed;
}

}  // namespace Pallix::Content

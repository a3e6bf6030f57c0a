// The asset bundle container on arbitrary bytes: open either refuses with a reason or yields a
// bundle whose every listed asset loads, lies inside the file and keeps its bytes after the
// bundle is unloaded.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/net/asset_bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result = platform::net::AssetBundle::open(std::vector<std::uint8_t>(data, data + size));
    if (!result.bundle) {
        fuzz::check(!result.error.empty(), "a refused bundle names its reason");
        return 0;
    }
    auto& bundle = *result.bundle;
    std::vector<std::shared_ptr<const platform::net::Asset>> assets;
    for (const auto& name : bundle.assetNames()) {
        auto asset = bundle.loadAsset(name);
        fuzz::check(asset != nullptr, "a listed asset loads");
        fuzz::check(asset->bytes().size() <= size, "an asset lies inside the file");
        assets.push_back(asset);
    }
    std::size_t total = 0;
    for (const auto& a : assets)
        total += a->bytes().size();
    bundle.unload();
    std::size_t after = 0;
    for (const auto& a : assets)
        after += a->bytes().size();
    fuzz::check(total == after, "assets keep their bytes after an unload");
    return 0;
}

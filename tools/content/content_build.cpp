#include "tools/content/content_build.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "app/content/bundle_names.h"
#include "platform/net/asset_bundle.h"
#include "tools/content/content_output.h"

namespace Pallix::Content {
namespace {

// The scratch folder of the PNG encoder, removed however the run ends.
class ScratchDir {
  public:
    explicit ScratchDir(std::filesystem::path path) : path_(std::move(path)) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
        if (ec) throw std::runtime_error("cannot make " + path_.string() + ": " + ec.message());
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The bundles of an earlier build that this one did not redraw, read back from `dir`, so that
// a one-theme build keeps the catalogue whole. Bundles with no file stay unlisted.
std::vector<PackedBundle> withEarlierBundles(const std::filesystem::path& dir,
                                             std::vector<PackedBundle> drawn) {
    std::vector<PackedBundle> all;
    for (const BundleName& name : BundleNames::All()) {
        const auto own = std::find_if(drawn.begin(), drawn.end(), [&](const PackedBundle& b) {
            return b.readable == name.readable;
        });
        if (own != drawn.end()) {
            all.push_back(std::move(*own));
            continue;
        }
        PackedBundle earlier{name.readable, name.storage, bundleType(name.readable), {}, {}, 0};
        const auto path = bundlePath(dir, earlier);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (in.bad()) throw std::runtime_error("cannot read " + path.string());
        // A file that is no bundle would be served as one: refuse rather than list it.
        if (!platform::net::AssetBundle::open(bytes).bundle)
            throw std::runtime_error(path.string() + " is no bundle; remove it or rebuild all");
        all.push_back(
            sealBundle(earlier.readable, earlier.storage, earlier.type, std::move(bytes)));
    }
    return all;
}

}  // namespace

std::vector<PackedBundle> buildContent(const std::filesystem::path& dir,
                                       const ContentOptions& options, unsigned workers) {
    const auto plans = planContent(options);
    ScratchDir scratch(dir / ".content-scratch");
    const PngEncoder encoder(scratch.path());
    auto bundles = packAll(plans, encoder, workers);
    if (options.onlyThame) bundles = withEarlierBundles(dir, std::move(bundles));
    writeContent(dir, bundles);
    return bundles;
}

}  // namespace Pallix::Content

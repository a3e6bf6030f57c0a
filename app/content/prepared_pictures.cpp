/*
 * Keeps one slot per picture, under a key of bundle name, bundle hash and asset name, from the
 * moment it is asked for until it is taken or cleared. prepare starts a job for a request and
 * files its slots under the job's id; decode does the slow part on a worker, with values it was
 * handed and without touching the slots; the delivery then fills the slots and sets their job to
 * 0. take removes a slot, finishing its job first if that is still open. The slots have no lock,
 * so whatever calls store() has to stay on one thread.
 */
#include "app/content/prepared_pictures.h"

#include <cctype>
#include <map>
#include <utility>

#include "platform/engine/background_work.h"
#include "platform/net/asset_bundle.h"
#include "platform/net/bundle_cache.h"
#include "platform/render/image_codec.h"

namespace Pallix {
namespace {

using platform::render::Image;

struct Slot {
    platform::BackgroundWork::JobId job = 0;  // 0 once delivered
    PreparedPictures::Sprite picture;
};

// The slots of the current engine's preparations; an engine that went took its jobs along.
struct Store {
    std::uint64_t engine = 0;
    std::map<std::string, Slot, std::less<>> slots;
};

// The way to the slots for every method here: the first call under another engine drops the slots
// of the one before, whose job ids mean nothing to the new engine's workers.
Store& store() {
    static Store s;
    const std::uint64_t engine = platform::Engine::current().serial();
    if (s.engine != engine) {
        s.slots.clear();
        s.engine = engine;
    }
    return s;
}

std::string keyOf(const AssetBundleLoader::CacheInfo& bundle, std::string_view asset) {
    return bundle.Name + "/" + bundle.Hash.toString() + "/" + std::string(asset);
}

// The cache files a bundle under the name its address ends in: lower case.
std::string cacheName(const std::string& name) {
    std::string lower = name;
    // tolower is undefined for most negative values, which a plain char may hold, hence the step
    // through unsigned char.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

using Decoded = std::vector<std::pair<std::string, Image>>;

// On a worker: the bundle's file read anew, its pictures decoded and finished.
Decoded decode(const std::filesystem::path& cacheRoot, const std::string& name,
               const platform::net::Hash128& hash, const std::vector<std::string>& assets,
               const PreparedPictures::Finish& finish) {
    Decoded decoded;
    if (!platform::net::BundleCache::isValidName(name)) return decoded;
    const auto bytes = platform::net::BundleCache(cacheRoot).read(name, hash);
    if (!bytes) return decoded;
    const auto opened = platform::net::AssetBundle::open(*bytes);
    if (!opened.bundle) return decoded;
    for (const auto& assetName : assets) {
        const auto asset = opened.bundle->loadAsset(assetName);
        if (!asset || asset->kind() != platform::net::AssetKind::Image) continue;
        // Caught for each picture, so that one ImageError, from the decoding or from finish, does
        // not cost the request its other pictures.
        try {
            Image picture = platform::render::decodeImage(asset->bytes());
            decoded.emplace_back(assetName,
                                 finish ? finish(std::move(picture)) : std::move(picture));
        } catch (const platform::render::ImageError&) {
            // The screen's own decoding finds it no picture as well.
        }
    }
    return decoded;
}

}  // namespace

void PreparedPictures::prepare(std::vector<Request> requests) {
    Store& s = store();
    auto& work = platform::Engine::current().service<platform::BackgroundWork>();
    const std::filesystem::path cacheRoot = platform::net::BundleCache::defaultRoot();
    for (auto& request : requests) {
        std::vector<std::string> wanted;
        // An empty slot counts as present too: a picture that did not decode is not tried again
        // until take or clear has removed its slot.
        for (auto& asset : request.assets)
            if (!s.slots.contains(keyOf(request.bundle, asset))) wanted.push_back(asset);
        if (wanted.empty()) continue;
        const std::string prefix = keyOf(request.bundle, "");
        const auto job = work.run<Decoded>(
            [cacheRoot, name = cacheName(request.bundle.Name), hash = request.bundle.Hash,
             assets = wanted, finish = std::move(request.finish)] {
                return decode(cacheRoot, name, hash, assets, finish);
            },
            [prefix, assets = wanted, engine = s.engine](Decoded decoded) {
                Store& held = store();
                if (held.engine != engine) return;
                for (auto& [asset, picture] : decoded)
                    if (auto it = held.slots.find(prefix + asset); it != held.slots.end())
                        it->second.picture = std::make_shared<const Image>(std::move(picture));
                // What did not decode stays an empty slot: taken, it says "decode it yourself".
                for (const auto& asset : assets)
                    if (auto it = held.slots.find(prefix + asset); it != held.slots.end())
                        it->second.job = 0;
            });
        // The slots need the job's id and so come after run; the delivery looks them up, so it
        // must not happen before this loop is done.
        for (const auto& asset : wanted)
            s.slots[prefix + asset] = Slot{job, nullptr};
    }
}

PreparedPictures::Sprite PreparedPictures::take(const AssetBundleLoader::CacheInfo& bundle,
                                                std::string_view asset) {
    Store& s = store();
    const std::string key = keyOf(bundle, asset);
    auto it = s.slots.find(key);
    if (it == s.slots.end()) return nullptr;
    if (it->second.job) {
        platform::Engine::current().service<platform::BackgroundWork>().finish(it->second.job);
        // The delivery works on the same map, so the slot is looked up anew. Assets of one request
        // share a job: once the first is taken, the others need no more waiting.
        it = s.slots.find(key);
        if (it == s.slots.end()) return nullptr;
    }
    Sprite picture = std::move(it->second.picture);
    // The slot goes even when its picture is null, so a later prepare can ask for it again.
    s.slots.erase(it);
    return picture;
}

void PreparedPictures::clear() {
    store().slots.clear();
}

std::size_t PreparedPictures::heldCount() {
    return store().slots.size();
}

}  // namespace Pallix

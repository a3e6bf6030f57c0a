#pragma once
// Pictures of bundles already on the device, decoded on the engine's workers ahead of the
// screen that shows them: the decoding a scene's first frames would otherwise do on the main
// thread. What a scene shows is prepared as the fade to it begins; the screen takes each
// picture once its bundle has arrived, waiting for it when it is still being decoded, so that
// the frame a picture appears in is the same however fast the workers are. A bundle that is
// not in the cache (or does not open) prepares nothing: the screen decodes it itself.
//
//   PreparedPictures::prepare({{.bundle = bannerInfo, .assets = {"Banner"}}});
//   ... the bundle has arrived ...
//   Sprite banner = PreparedPictures::take(bannerInfo, "Banner");  // null: not prepared

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/asset_bundle_loader.h"
#include "platform/render/image.h"

namespace Pallix {

class PreparedPictures {
  public:
    using Sprite = std::shared_ptr<const platform::render::Image>;
    // Turns a decoded picture into the one shown (scaled to its drawn size, its corners cut).
    // Runs on a worker: it must touch nothing but the picture.
    using Finish = std::function<platform::render::Image(platform::render::Image)>;

    struct Request {
        AssetBundleLoader::CacheInfo bundle;
        std::vector<std::string> assets;  // image assets of that bundle
        Finish finish;                    // none: the picture as decoded
    };

    PreparedPictures() = delete;

    // One job per request on the current engine's workers; a picture already prepared or
    // being prepared is not asked for again.
    static void prepare(std::vector<Request> requests);
    // The picture prepared for that asset of that bundle version (waited for), or null; it is
    // handed out once.
    static Sprite take(const AssetBundleLoader::CacheInfo& bundle, std::string_view asset);
    // Drops what nobody took (a screen left before its bundles arrived).
    static void clear();
    static std::size_t heldCount();
};

}  // namespace Pallix

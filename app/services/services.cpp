/*
 * Registers the function through which gv gets its two managers, and ties the video-ad manager's
 * disposal to gv's scene object.
 */
#include "app/services/services.h"

#include <memory>

#include "app/services/social_platform_manager.h"
#include "app/services/video_ad_manager.h"
#include "app/state/gv.h"
#include "platform/engine/game_object.h"

namespace Pallix::Services {

void install() {
    gv::CreateServices = [](gv& state) {
        auto videoAds = std::make_shared<VideoAdManager>();
        state.VideoAdManager(videoAds);
        state.SocialPlatform(std::make_shared<SocialPlatformManager>());
        // Weak, so that the listener does not itself keep the manager alive; lock() gives null if
        // it has already gone.
        std::weak_ptr<VideoAdManager> weak = videoAds;
        state.gameObject().addDestroyListener([weak] {
            if (auto manager = weak.lock()) manager->Dispose();
        });
    };
}

}  // namespace Pallix::Services

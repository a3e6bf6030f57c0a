/*
 * Forwards the screens' requests to the managers that gv holds, to the ad SDK and to the
 * platform's social interface. The calls that go through gv look it up each time and have an
 * answer ready for when it or its manager is absent: an empty id, false, or an error in the
 * stream.
 */
#include "app/services/service_calls.h"

#include <stdexcept>

#include "app/services/social_platform_manager.h"
#include "app/services/video_ad_manager.h"
#include "app/state/gv.h"
#include "platform/ads/rewarded_video_sdk.h"
#include "platform/social/game_services.h"

namespace Pallix::ServiceCalls {

platform::rx::Observable<std::string> socialUserId() {
    if (SocialPlatformManager* social = gv::Instance ? gv::Instance->SocialPlatform() : nullptr)
        return social->getUserId();
    return platform::rx::just(std::string());
}

bool isDrawPlacementAvailable() {
    VideoAdManager* ads = gv::Instance ? gv::Instance->VideoAdManager() : nullptr;
    return ads && ads->IsAvailableDrawPlacement();
}

platform::rx::Observable<platform::rx::Unit> showDrawPlacement() {
    if (VideoAdManager* ads = gv::Instance ? gv::Instance->VideoAdManager() : nullptr)
        return ads->ShowDrawPlacement();
    // The error travels in the stream and is not thrown at the call, so the caller's error handler
    // covers this case as well as a failed showing.
    return platform::rx::throwError<platform::rx::Unit>(
        std::make_exception_ptr(VideoAdException("no rewarded video in this build")));
}

void setAdUserId(const std::string& userId) {
    platform::ads::RewardedVideoSdk::current().setUserIdentifier(userId);
}

bool isLinked() {
    // The order matters: the stored consent comes first, and the local user is asked for only once
    // a social interface is active.
    return gv::Instance && gv::Instance->IsApplovedLingToSocialPlatform() &&
           platform::social::Social::active() &&
           platform::social::Social::localUser().authenticated();
}

std::string socialPlatformName() {
    return SocialPlatformManager::PlatformName;
}

std::string linkedAccountName() {
    return isLinked() ? platform::social::Social::localUser().userName() : std::string();
}

void unlink() {
    if (gv::Instance) gv::Instance->IsApplovedLingToSocialPlatform(false);
}

}  // namespace Pallix::ServiceCalls

#pragma once
// What the screens ask of the platform services held by gv: the platform user id for the
// login, the rewarded video of the draw placement, the ad SDK's user id. One room, so that
// the screens do not depend on how the services are made.
#include <string>

#include "platform/rx/rx.h"

namespace Pallix::ServiceCalls {

// One text (the platform user id, or "" when the player declined or the sign-in failed),
// then completion; never fails. "" when gv has no social platform manager.
platform::rx::Observable<std::string> socialUserId();
// Whether a draw video is ready; false without a video-ad manager.
bool isDrawPlacementAvailable();
// Shows the draw video: one signal after it was watched to its end, else an error.
platform::rx::Observable<platform::rx::Unit> showDrawPlacement();
// The ad SDK's user id (the server's player id).
void setAdUserId(const std::string& userId);

}  // namespace Pallix::ServiceCalls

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

// The linked account: the player agreed to link it and the platform's user is signed in.
bool isLinked();
// "Google Play Games".
std::string socialPlatformName();
// The name the platform's sign-in shows for the linked account; "" when not linked.
std::string linkedAccountName();
// Sets the consent back: the next start asks again. The server keeps the link it has.
void unlink();

}  // namespace Pallix::ServiceCalls

#pragma once
// Hooks the two service managers into gv: once installed, gv's initialize makes the video-ad
// manager, then the social platform manager, and the video-ad manager is disposed when gv's
// scene object is destroyed.

namespace Pallix::Services {

// Idempotent; call before the scene that creates gv.
void install();

}  // namespace Pallix::Services

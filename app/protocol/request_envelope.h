#pragma once
// Where a request goes and as whom: the game server's API base, the client version, the
// stored session and the device. The request records take it whole, so that tests and tools
// can aim them elsewhere; Current() is what the app sends.

#include <string>

#include "platform/json/version.h"
#include "toolkit/extensions/hashtable.h"

namespace Pallix {

struct RequestEnvelope {
    std::string serverUrl;  // ends in "/api", without a slash
    platform::json::Version appVersion{0, 0};
    std::string sessionId;  // "" before the first login
    Corvane::Extensions::Hashtable systemInfo;

    // GameConfig's address and version, the stored session id (whether or not a gv exists
    // yet) and the running device.
    static RequestEnvelope Current();
};

}  // namespace Pallix

#pragma once
// The game API's endpoints, as routes, logs and metrics name them.

namespace pallix::server {

enum class Endpoint { Launch, Login, Draw, UpdateAssetBundle };
inline constexpr int kEndpointCount = 4;

// "Launch", "Login", "Draw", "UpdateAssetBundle".
const char* endpointName(Endpoint endpoint);

}  // namespace pallix::server

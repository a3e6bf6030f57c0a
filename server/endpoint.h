#pragma once
// The game API's endpoints, as routes, logs and metrics name them.

namespace pallix::server {

enum class Endpoint { Launch, Login, Draw, UpdateAssetBundle, DeleteAccount };
inline constexpr int kEndpointCount = 5;

// "Launch", "Login", "Draw", "UpdateAssetBundle", "DeleteAccount".
const char* endpointName(Endpoint endpoint);

}  // namespace pallix::server

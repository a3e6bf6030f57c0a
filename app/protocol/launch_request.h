#pragma once
// The launch call's request: the engine's version and the device, so that the server can
// answer with the bundles this build can load.

#include <string>
#include <string_view>

#include "app/protocol/request_envelope.h"
#include "toolkit/network/http_request.h"

namespace Pallix {

class LaunchRequest : public Corvane::Runtime::Network::HttpRequest {
  public:
    static constexpr std::string_view Path = "/Launch";

    // `engineVersion` is major.minor.
    explicit LaunchRequest(const std::string& engineVersion);
    LaunchRequest(const std::string& engineVersion, const RequestEnvelope& envelope);
};

}  // namespace Pallix

#pragma once
// The login call's request: the device and the linked game-services account.

#include <string>
#include <string_view>

#include "app/protocol/request_envelope.h"
#include "app/protocol/social_platform_type.h"
#include "toolkit/network/http_request.h"

namespace Pallix {

class LoginRequest : public Corvane::Runtime::Network::HttpRequest {
  public:
    static constexpr std::string_view Path = "/Login";

    // `socialPlatformId` is "" while the player has linked no account.
    LoginRequest(const std::string& socialPlatformId, SocialPlatformType socialPlatformType);
    LoginRequest(const std::string& socialPlatformId, SocialPlatformType socialPlatformType,
                 const RequestEnvelope& envelope);
};

}  // namespace Pallix

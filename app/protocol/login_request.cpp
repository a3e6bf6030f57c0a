/*
 * Builds the login call's body: the base class gets the address and client version, and the
 * constructor adds the session and a "Data" object with the device and the linked account.
 */
#include "app/protocol/login_request.h"

#include <cstdint>

#include "toolkit/extensions/hashtable_extensions.h"

namespace Pallix {

using Corvane::Extensions::HashtableExtensions;
using platform::json::Object;

LoginRequest::LoginRequest(const std::string& socialPlatformId,
                           SocialPlatformType socialPlatformType)
    : LoginRequest(socialPlatformId, socialPlatformType, RequestEnvelope::Current()) {}

LoginRequest::LoginRequest(const std::string& socialPlatformId,
                           SocialPlatformType socialPlatformType, const RequestEnvelope& envelope)
    : HttpRequest(envelope.serverUrl + std::string(Path), envelope.appVersion) {
    Body().set("SessionId", envelope.sessionId);
    // The platform type travels as its number, for example 1 for PlayGamesServices and 0 for
    // GameCenter.
    Body().set("Data",
               Object{{"SystemInfo", HashtableExtensions::ToJson(envelope.systemInfo)},
                      {"SocialPlatformId", socialPlatformId},
                      {"SocialPlatformType", static_cast<std::int32_t>(socialPlatformType)}});
}

}  // namespace Pallix

/*
 * Fills the launch call's body from a request envelope, either the current one or one the caller
 * passes in.
 */
#include "app/protocol/launch_request.h"

#include "toolkit/extensions/hashtable_extensions.h"

namespace Pallix {

using Corvane::Extensions::HashtableExtensions;
using platform::json::Object;

LaunchRequest::LaunchRequest(const std::string& engineVersion)
    : LaunchRequest(engineVersion, RequestEnvelope::Current()) {}

LaunchRequest::LaunchRequest(const std::string& engineVersion, const RequestEnvelope& envelope)
    : HttpRequest(envelope.serverUrl + std::string(Path), envelope.appVersion) {
    Body().set("SessionId", envelope.sessionId);
    // The device details come from the envelope and are converted to JSON here, so a caller
    // supplies just the engine version.
    Body().set("Data", Object{{"EngineVersion", engineVersion},
                              {"SystemInfo", HashtableExtensions::ToJson(envelope.systemInfo)}});
}

}  // namespace Pallix

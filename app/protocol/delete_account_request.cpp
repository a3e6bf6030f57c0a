/*
 * Builds the account deletion call on top of the envelope: the session id says whose account it
 * is, and Data goes out as an empty object.
 */
#include "app/protocol/delete_account_request.h"

#include <string>

namespace Pallix {

DeleteAccountRequest::DeleteAccountRequest() : DeleteAccountRequest(RequestEnvelope::Current()) {}

DeleteAccountRequest::DeleteAccountRequest(const RequestEnvelope& envelope)
    : HttpRequest(std::string(envelope.serverUrl).append(Path), envelope.appVersion) {
    Body().set("SessionId", envelope.sessionId);
    Body().set("Data", platform::json::Object{});
}

}  // namespace Pallix

/*
 * Fills the draw call's body from a request envelope; the shorter constructor passes the current
 * envelope to the longer one, which does the work.
 */
#include "app/protocol/draw_request.h"

#include <cstdint>

#include "toolkit/cryptography/cipher.h"

namespace Pallix {

using platform::json::Object;

DrawRequest::DrawRequest(const std::string& thameName, DrawType drawType)
    : DrawRequest(thameName, drawType, RequestEnvelope::Current()) {}

DrawRequest::DrawRequest(const std::string& thameName, DrawType drawType,
                         const RequestEnvelope& envelope)
    : HttpRequest(envelope.serverUrl + std::string(Path), envelope.appVersion) {
    Body().set("SessionId", envelope.sessionId);
    // The draw type is cast to its number, so DrawType::Ten is sent as 1.
    Body().set("Data", Object{{"Thame", Corvane::Runtime::Cryptography::Cipher::md5(thameName)},
                              {"DrawType", static_cast<std::int32_t>(drawType)}});
}

}  // namespace Pallix

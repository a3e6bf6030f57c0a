#pragma once
// The draw call's request: which theme, and which kind of draw.

#include <string>
#include <string_view>

#include "app/protocol/draw_type.h"
#include "app/protocol/request_envelope.h"
#include "platform/json/value.h"
#include "toolkit/network/http_request.h"

namespace Pallix {

class DrawRequest : public Corvane::Runtime::Network::HttpRequest {
  public:
    static constexpr std::string_view Path = "/Draw";

    // `thameName` is the readable name ("Thame_03"); the server knows the theme by its MD5,
    // which is sent in its place.
    DrawRequest(const std::string& thameName, DrawType drawType);
    DrawRequest(const std::string& thameName, DrawType drawType, const RequestEnvelope& envelope);

    std::string BodyJson() const override;

    // The generic writer's text of `body`, to the byte. A body of the draw request's shape
    // (AppVersion, SessionId, Data with Thame and DrawType, in that order) whose texts need no
    // escaping is written straight into a string of its final size: a draw is the call players
    // make most. Any other body goes to the generic writer.
    static std::string WriteBody(const platform::json::Object& body);
};

}  // namespace Pallix

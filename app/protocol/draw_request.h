#pragma once
// The draw call's request: which theme, and which kind of draw.

#include <string>
#include <string_view>

#include "app/protocol/draw_type.h"
#include "app/protocol/request_envelope.h"
#include "toolkit/network/http_request.h"

namespace Pallix {

class DrawRequest : public Corvane::Runtime::Network::HttpRequest {
  public:
    static constexpr std::string_view Path = "/Draw";

    // `thameName` is the readable name ("Thame_03"); the server knows the theme by its MD5,
    // which is sent in its place.
    DrawRequest(const std::string& thameName, DrawType drawType);
    DrawRequest(const std::string& thameName, DrawType drawType, const RequestEnvelope& envelope);
};

}  // namespace Pallix

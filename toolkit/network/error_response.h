#pragma once
// A failed transport answer (no connection, an HTTP error status): its headers and the
// transport's error text, and no envelope.

#include <string>

#include "toolkit/network/http_response.h"

namespace Corvane::Runtime::Network {

class ErrorResponse : public HttpResponse {
  public:
    // Logs "[ErrorResponse] Error: " and `error` as a warning.
    ErrorResponse(const HeaderMap& headers, std::string error);

    bool isError() const override { return true; }
};

}  // namespace Corvane::Runtime::Network

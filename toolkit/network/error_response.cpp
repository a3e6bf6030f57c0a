/*
 * Stores a failed answer's headers and error text, logging from error_ because the parameter has
 * been moved from.
 */
#include "toolkit/network/error_response.h"

#include <utility>

#include "platform/engine/log.h"

namespace Corvane::Runtime::Network {

ErrorResponse::ErrorResponse(const HeaderMap& headers, std::string error) : HttpResponse(headers) {
    error_ = std::move(error);
    platform::Log::warning("[ErrorResponse] Error: " + error_);
}

}  // namespace Corvane::Runtime::Network

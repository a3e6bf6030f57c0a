/*
 * Answers the app's service calls locally with fixed results: an empty user id, no draw placement,
 * and an ad user id that goes to the log.
 */
#include "app/core/service_calls.h"

#include <stdexcept>

#include "platform/engine/log.h"

namespace Pallix::ServiceCalls {

platform::rx::Observable<std::string> socialUserId() {
    return platform::rx::just(std::string());
}

bool isDrawPlacementAvailable() {
    return false;
}

platform::rx::Observable<platform::rx::Unit> showDrawPlacement() {
    // The failure reaches subscribers through their error callback.
    return platform::rx::throwError<platform::rx::Unit>(
        std::make_exception_ptr(std::runtime_error("no rewarded video")));
}

void setAdUserId(const std::string& userId) {
    platform::Log::info("[ServiceCalls] ad user id: " + userId);
}

}  // namespace Pallix::ServiceCalls

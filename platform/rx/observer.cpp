/*
 * Holds the one handler shared by the whole program for errors that no subscriber takes, and turns
 * exceptions into text for the log.
 */
#include "platform/rx/observer.h"

#include <utility>

#include "platform/engine/log.h"

namespace platform::rx {

namespace {
UnhandledErrorHandler& handler() {
    // Built at first use, so it is ready even when called while other globals are still being
    // initialised.
    static UnhandledErrorHandler h;
    return h;
}
}  // namespace

void setUnhandledErrorHandler(UnhandledErrorHandler h) {
    handler() = std::move(h);
}

void reportUnhandledError(std::exception_ptr error) {
    if (handler()) {
        handler()(std::move(error));
        return;
    }
    Log::error("[Rx] unhandled error: " + describeError(error));
}

std::string describeError(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace platform::rx

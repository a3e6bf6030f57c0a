#pragma once
// What one server call brought, as the single JSON line the bot prints for it.

#include <exception>
#include <string>
#include <string_view>

#include "platform/json/value.h"

namespace Pallix::Bot {

struct CallReport {
    bool ok = false;
    platform::json::Object line;  // "call" and "ok" first, then what the call received

    std::string text() const;  // one line, no newline
};

// A successful call; the caller adds what it received.
CallReport Succeeded(std::string_view call);
// A failed call: "error" holds the exception's class (without namespaces) and message, and the
// result code when the failure is one of the server's.
CallReport Failed(std::string_view call, const std::exception_ptr& error);
// A failed call with a failure of the bot's own naming (no answer, time cap).
CallReport Failed(std::string_view call, std::string_view errorClass, std::string_view message);

// The dynamic class of a thrown object, "unknown" for anything that is no std::exception.
std::string ExceptionClassName(const std::exception_ptr& error);

}  // namespace Pallix::Bot

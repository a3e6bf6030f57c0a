/*
 * Forwards to JsonExtenstions::Parse, so both give the same results and exceptions.
 */
#include "toolkit/extention.h"

#include "toolkit/extensions/json_extenstions.h"

namespace Corvane::Runtime {

std::optional<platform::json::Object> Extention::ToJson(std::string_view text) {
    return Corvane::Extensions::JsonExtenstions::Parse(text);
}

}  // namespace Corvane::Runtime

/*
 * Forwards to JsonExtenstions::Parse, so results and exceptions are those of that function.
 */
#include "toolkit/network/json_extention.h"

#include "toolkit/extensions/json_extenstions.h"

namespace Corvane::Runtime::Network {

std::optional<platform::json::Object> JsonExtention::ToJson(std::string_view text) {
    return Corvane::Extensions::JsonExtenstions::Parse(text);
}

}  // namespace Corvane::Runtime::Network

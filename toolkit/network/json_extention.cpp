#include "toolkit/network/json_extention.h"

#include "toolkit/extensions/json_extenstions.h"

namespace Corvane::Runtime::Network {

std::optional<platform::json::Object> JsonExtention::ToJson(std::string_view text) {
    return Corvane::Extensions::JsonExtenstions::Parse(text);
}

const platform::json::Object* JsonExtention::ToJson(std::string_view text,
                                                    platform::json::Document& document) {
    return Corvane::Extensions::JsonExtenstions::Parse(text, document);
}

}  // namespace Corvane::Runtime::Network

#pragma once
// JsonExtention::ToJson: JSON text of an answer to a map whose keys are converted to
// PascalCase.

#include <optional>
#include <string_view>

#include "platform/json/value.h"

namespace Corvane::Runtime::Network {

struct JsonExtention {
    JsonExtention() = delete;

    // Nothing for text that is no JSON (or is JSON null); an InvalidCastException
    // (Corvane::Extensions) when the top level is not an object.
    static std::optional<platform::json::Object> ToJson(std::string_view text);
};

}  // namespace Corvane::Runtime::Network

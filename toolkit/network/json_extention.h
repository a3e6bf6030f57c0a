#pragma once
// JsonExtention::ToJson: JSON text of an answer to a map whose keys are converted to
// PascalCase.

#include <optional>
#include <string_view>

#include "platform/json/document.h"
#include "platform/json/value.h"

namespace Corvane::Runtime::Network {

struct JsonExtention {
    JsonExtention() = delete;

    // Nothing for text that is no JSON (or is JSON null); an InvalidCastException
    // (Corvane::Extensions) when the top level is not an object.
    static std::optional<platform::json::Object> ToJson(std::string_view text);
    // The same read into `document`, whose tree of the last read is reused: nullptr for text
    // that is no JSON. The map lives in the document until its next read.
    static const platform::json::Object* ToJson(std::string_view text,
                                                platform::json::Document& document);
};

}  // namespace Corvane::Runtime::Network

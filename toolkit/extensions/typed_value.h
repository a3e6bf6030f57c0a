#pragma once
// The typing rules shared by the accessors on maps and on hash tables: a value is read only
// as the JSON type the reader produces for it. `value` is nullptr for a value that is absent
// and is then read as null; `name` names the value in the error message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/value.h"

namespace Corvane::Extensions::TypedValue {

// An object, or null (nullptr).
const platform::json::Object* AsObject(const platform::json::Value* value, std::string_view name);
// An array, or null (nullptr).
const platform::json::Array* AsArray(const platform::json::Value* value, std::string_view name);
// A string, or null (nothing).
std::optional<std::string> AsString(const platform::json::Value* value, std::string_view name);
// A 64-bit integer; null is an error.
std::int64_t AsLong(const platform::json::Value* value, std::string_view name);
// A 64-bit integer's low 32 bits, with no range check.
std::int32_t AsInt(const platform::json::Value* value, std::string_view name);
// A single-precision float, which the reader never produces.
float AsFloat(const platform::json::Value* value, std::string_view name);
bool AsBool(const platform::json::Value* value, std::string_view name);

}  // namespace Corvane::Extensions::TypedValue

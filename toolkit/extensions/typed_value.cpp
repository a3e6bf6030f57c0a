/*
 * Reads a JSON value as one wanted type and throws InvalidCastException for another kind. The
 * accessors go through `require`, which compares kinds and converts nothing; those for objects,
 * arrays and strings first let null through as an empty result. An absent value counts as null
 * throughout.
 */
#include "toolkit/extensions/typed_value.h"

#include "toolkit/extensions/errors.h"

namespace Corvane::Extensions::TypedValue {

using platform::json::Kind;
using platform::json::Value;

namespace {

Kind kindOf(const Value* value) {
    return value ? value->kind() : Kind::Null;
}

[[noreturn]] void wrongType(const Value* value, std::string_view name, std::string_view wanted) {
    throw InvalidCastException("\"" + std::string(name) + "\" is " +
                               std::string(platform::json::kindName(kindOf(value))) + ", not " +
                               std::string(wanted));
}

const Value& require(const Value* value, Kind kind, std::string_view name,
                     std::string_view wanted) {
    // A null pointer has Kind::Null and no accessor asks for that kind, so `value` can be
    // dereferenced past this check.
    if (kindOf(value) != kind) wrongType(value, name, wanted);
    return *value;
}

}  // namespace

const platform::json::Object* AsObject(const Value* value, std::string_view name) {
    if (kindOf(value) == Kind::Null) return nullptr;
    return &require(value, Kind::Object, name, "an object").asObject();
}

const platform::json::Array* AsArray(const Value* value, std::string_view name) {
    if (kindOf(value) == Kind::Null) return nullptr;
    return &require(value, Kind::Array, name, "an array").asArray();
}

std::optional<std::string> AsString(const Value* value, std::string_view name) {
    if (kindOf(value) == Kind::Null) return std::nullopt;
    return require(value, Kind::String, name, "a string").asString();
}

std::int64_t AsLong(const Value* value, std::string_view name) {
    return require(value, Kind::Integer, name, "an integer").asInteger();
}

// Going through uint32_t keeps the low 32 bits: 4294967297 gives 1 and 2147483648 gives
// -2147483648.
std::int32_t AsInt(const Value* value, std::string_view name) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(AsLong(value, name)));
}

// An integer is refused too: 1 is not read as 1.0.
float AsFloat(const Value* value, std::string_view name) {
    return require(value, Kind::Float, name, "a float").asFloat();
}

bool AsBool(const Value* value, std::string_view name) {
    return require(value, Kind::Bool, name, "a bool").asBool();
}

}  // namespace Corvane::Extensions::TypedValue

#include "toolkit/extensions/json_extenstions.h"

#include "platform/json/reader.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/extensions/string_extensions.h"
#include "toolkit/extensions/typed_value.h"

namespace Corvane::Extensions {

using platform::json::Value;

namespace {

// A member holding JSON null counts as found; only an absent key throws. The result refers into
// `self`, which is what lets ToJson and ToList return pointers to its contents.
const Value& lookup(const platform::json::Object& self, std::string_view key) {
    if (const Value* value = self.find(key)) return *value;
    throw KeyNotFoundException("key not found: \"" + std::string(key) + "\"");
}

void convertObject(platform::json::Object& object);

void convertValue(Value& value) {
    if (auto* object = value.ifObject()) {
        convertObject(*object);
    } else if (auto* array = value.ifArray()) {
        // Only elements that are objects are entered. An array element is skipped with everything
        // below it, so in {"a":[[{"b_c":1}]]} the key b_c stays as it is.
        for (auto& element : *array)
            if (auto* inner = element.ifObject()) convertObject(*inner);
    }
}

void convertObject(platform::json::Object& object) {
    // Renaming comes before the descent, so the loop visits just the members that remain once keys
    // have met.
    object.renameKeys([](std::string& key) { StringExtensions::SnakeToPascalInPlace(key); });
    for (auto& member : object)
        convertValue(member.value);
}

// Keys are converted as the document is read, with the reach of SnakeToPascal(Object).
constexpr platform::json::KeyRewrite kPascalCaseKeys{&StringExtensions::SnakeToPascalInto,
                                                     /*insideNestedArrays=*/false};

// The object a read document holds; nullptr for JSON null.
platform::json::Object* documentObject(Value& document) {
    if (document.isNull()) return nullptr;
    if (!document.isObject())
        throw InvalidCastException("the document is " +
                                   std::string(platform::json::kindName(document.kind())) +
                                   ", not an object");
    return &document.asObject();
}

}  // namespace

std::optional<platform::json::Object> JsonExtenstions::Parse(std::string_view text) {
    Value document;
    try {
        document = platform::json::parse(text, kPascalCaseKeys);
    } catch (const platform::json::ParseError&) {
        return std::nullopt;
    }
    platform::json::Object* object = documentObject(document);
    if (!object) return std::nullopt;
    return std::move(*object);
}

const platform::json::Object* JsonExtenstions::Parse(std::string_view text,
                                                     platform::json::Document& document) {
    try {
        document.read(text, kPascalCaseKeys);
    } catch (const platform::json::ParseError&) {
        return nullptr;
    }
    return documentObject(document.root());
}

const platform::json::Object* JsonExtenstions::ToJson(const Object& self, std::string_view key) {
    return TypedValue::AsObject(&lookup(self, key), key);
}

const platform::json::Array* JsonExtenstions::ToList(const Object& self, std::string_view key) {
    return TypedValue::AsArray(&lookup(self, key), key);
}

std::optional<std::string> JsonExtenstions::ToString(const Object& self, std::string_view key) {
    return TypedValue::AsString(&lookup(self, key), key);
}

std::int64_t JsonExtenstions::ToLong(const Object& self, std::string_view key) {
    return TypedValue::AsLong(&lookup(self, key), key);
}

std::int32_t JsonExtenstions::ToInt(const Object& self, std::string_view key) {
    return TypedValue::AsInt(&lookup(self, key), key);
}

float JsonExtenstions::ToFloat(const Object& self, std::string_view key) {
    return TypedValue::AsFloat(&lookup(self, key), key);
}

bool JsonExtenstions::ToBool(const Object& self, std::string_view key) {
    return TypedValue::AsBool(&lookup(self, key), key);
}

Hashtable JsonExtenstions::ToHashtable(const Object& self) {
    Hashtable table;
    // Each Set searches the entries added so far, so the cost grows with the square of the member
    // count.
    for (const auto& member : self)
        table.Set(member.key, member.value);
    return table;
}

platform::json::Object JsonExtenstions::SnakeToPascal(Object json) {
    convertObject(json);
    return json;
}

std::optional<platform::json::Object> JsonExtenstions::SnakeToPascal(std::optional<Object> json) {
    if (json) convertObject(*json);
    return json;
}

}  // namespace Corvane::Extensions

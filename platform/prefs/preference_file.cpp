/*
 * Turns the map of preferences into a JSON document and back, refusing what would not survive the
 * trip. Encoding picks a kind from the type each variant holds and writes it beside the value;
 * decoding uses that kind to decide how to check and rebuild the value, so the kind names in both
 * halves must agree. Decoding returns its map only after every entry has passed, so a caller never
 * gets a partial result.
 */
#include "platform/prefs/preference_file.h"

#include <charconv>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/json/reader.h"
#include "platform/json/utf8.h"
#include "platform/json/value.h"
#include "platform/json/writer.h"

namespace platform::prefs {
namespace {

using json::Object;
using json::Value;

// The JSON writer would turn a malformed byte into U+FFFD; refuse rather than store a different
// text than the one given.
void requireUtf8(std::string_view text, std::string_view what) {
    // The loop has no step of its own: it relies on decodeUtf8 to move `pos` past each character
    // it accepts.
    for (std::size_t pos = 0; pos < text.size();)
        if (!json::decodeUtf8(text, pos))
            throw PreferenceFormatError(std::string(what) + " is not valid UTF-8");
}

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 0.1f becomes "0.1". It adds no terminating zero, so the length comes from `result.ptr`.
std::string floatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<float> parseFloatText(std::string_view text) {
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "0.5x" yields 0.5 but stops at the x, so it is refused.
    // Empty text and values beyond a float's range, such as "1e99", fail through `ec`.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

Object encodeEntry(const std::string& key, const PreferenceValue& value) {
    requireUtf8(key, "a key");
    return std::visit(
        [&](const auto& v) -> Object {
            using T = std::decay_t<decltype(v)>;
            // The final else serves std::string. Another alternative in PreferenceValue would need
            // its own branch here and a matching kind in decodeValue.
            if constexpr (std::is_same_v<T, std::int32_t>) {
                return {{"key", key}, {"kind", "int"}, {"value", v}};
            } else if constexpr (std::is_same_v<T, float>) {
                return {{"key", key}, {"kind", "float"}, {"value", floatText(v)}};
            } else {
                requireUtf8(v, "the value of a string");
                return {{"key", key}, {"kind", "string"}, {"value", v}};
            }
        },
        value);
}

// The reference points into `object`, so it must not outlive the parsed document.
const Value& member(const Object& object, std::string_view name) {
    const Value* value = object.find(name);
    if (!value) throw PreferenceFormatError("missing member \"" + std::string(name) + "\"");
    return *value;
}

const std::string& stringMember(const Object& object, std::string_view name) {
    const std::string* text = member(object, name).ifString();
    if (!text) throw PreferenceFormatError("\"" + std::string(name) + "\" is not a string");
    return *text;
}

PreferenceValue decodeValue(const std::string& kind, const Value& value) {
    if (kind == "int") {
        if (!value.isInteger()) throw PreferenceFormatError("an int value is not an integer");
        // Taken as 64 bits first so the range is tested before narrowing: 2147483648 is refused
        // instead of turning into a negative number.
        const std::int64_t i = value.asInteger();
        if (i < std::numeric_limits<std::int32_t>::min() ||
            i > std::numeric_limits<std::int32_t>::max())
            throw PreferenceFormatError("an int value is outside 32 bits");
        return static_cast<std::int32_t>(i);
    }
    if (kind == "float") {
        const std::string* text = value.ifString();
        // A JSON number has no string to offer, so it ends up as nullopt and is refused just like
        // malformed text.
        const std::optional<float> f = text ? parseFloatText(*text) : std::nullopt;
        if (!f) throw PreferenceFormatError("a float value is not a float's text");
        return *f;
    }
    if (kind == "string") {
        if (!value.isString()) throw PreferenceFormatError("a string value is not a string");
        return value.asString();
    }
    throw PreferenceFormatError("unknown kind \"" + kind + "\"");
}

}  // namespace

std::string encodePreferences(const PreferenceEntries& entries) {
    json::Array list;
    list.reserve(entries.size());
    // The map iterates in key order, so equal maps list their entries in the same order.
    for (const auto& [key, value] : entries)
        list.emplace_back(encodeEntry(key, value));
    return json::write(Object{{"version", kPreferenceFileVersion}, {"entries", std::move(list)}});
}

PreferenceEntries decodePreferences(std::string_view text) {
    Value document;
    try {
        document = json::parse(text);
    } catch (const json::ParseError& e) {
        // Translated so that callers have one exception type to catch for both bad JSON and a bad
        // layout.
        throw PreferenceFormatError(std::string("not a JSON document: ") + e.what());
    }
    const Object* root = document.ifObject();
    if (!root) throw PreferenceFormatError("the document is not an object");
    const Value& version = member(*root, "version");
    // Tested before the entries are looked at, so a document of another version is not interpreted
    // by this version's rules.
    if (!version.isInteger() || version.asInteger() != kPreferenceFileVersion)
        throw PreferenceFormatError("unknown version");
    const json::Array* list = member(*root, "entries").ifArray();
    if (!list) throw PreferenceFormatError("\"entries\" is not an array");

    PreferenceEntries entries;
    for (const Value& item : *list) {
        const Object* entry = item.ifObject();
        if (!entry) throw PreferenceFormatError("an entry is not an object");
        const std::string& key = stringMember(*entry, "key");
        PreferenceValue value = decodeValue(stringMember(*entry, "kind"), member(*entry, "value"));
        // emplace keeps the first value and reports false for a repeated key, so without this test
        // the second value would vanish silently.
        if (!entries.emplace(key, std::move(value)).second)
            throw PreferenceFormatError("the key \"" + key + "\" appears twice");
    }
    return entries;
}

}  // namespace platform::prefs

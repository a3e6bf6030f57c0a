/*
 * Builds a checked set of settings from a JSON object and Key=Value overrides, and hands them out
 * through typed getters. The constructor parses the text, applies the overrides in order and then
 * refuses any key outside the known list, so a misspelt name in either source is reported at once.
 * A getter returns the caller's fallback, unchecked, when the key is absent, and throws
 * std::invalid_argument when the value does not fit.
 */
#include "platform/json/settings_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/json/reader.h"

namespace platform::json {

SettingsObject::SettingsObject(std::string what, std::string_view text,
                               const std::vector<std::string>& overrides,
                               std::initializer_list<std::string_view> known)
    : what_(std::move(what)) {
    Value root;
    try {
        root = parse(text);
    } catch (const ParseError& e) {
        throw std::invalid_argument(what_ + ": not JSON: " + e.what());
    }
    if (!root.isObject()) throw std::invalid_argument(what_ + ": not a JSON object");
    values_ = std::move(root.asObject());
    for (const std::string& item : overrides) {
        // Only the first "=" separates, so Key=a=b gives the value "a=b".
        const auto eq = item.find('=');
        if (eq == std::string::npos || eq == 0)
            throw std::invalid_argument(what_ + ": override \"" + item + "\" is not Key=Value");
        const std::string value = item.substr(eq + 1);
        Value parsed;
        // The value is tried as JSON first: 5 becomes an integer and true a boolean, while a bare
        // word, or nothing at all, is kept as text. Digits meant as text need JSON quotes.
        try {
            parsed = parse(value);
        } catch (const ParseError&) {
            parsed = Value(value);
        }
        values_.set(item.substr(0, eq), std::move(parsed));
    }
    for (const Member& member : values_)
        if (std::find(known.begin(), known.end(), member.key) == known.end())
            fail(member.key, "is no setting");
}

// This must not return: the getters go on to read the value as the type they have just checked.
void SettingsObject::fail(std::string_view key, std::string_view why) const {
    throw std::invalid_argument(what_ + ": " + std::string(key) + " " + std::string(why));
}

bool SettingsObject::boolean(std::string_view key, bool fallback) const {
    const Value* v = values_.find(key);
    // A key that is present with null is not absent: it fails the type check.
    if (!v) return fallback;
    if (!v->isBool()) fail(key, "must be true or false");
    return v->asBool();
}

double SettingsObject::number(std::string_view key, double fallback, double minimum) const {
    const Value* v = values_.find(key);
    if (!v) return fallback;
    double n = 0;
    if (v->isInteger())
        n = static_cast<double>(v->asInteger());
    else if (v->isDouble())
        n = v->asDouble();
    else
        fail(key, "must be a number");
    // Unlike n < minimum, this form also refuses a NaN.
    if (!(n >= minimum)) fail(key, "must be at least " + std::to_string(minimum));
    return n;
}

std::int64_t SettingsObject::integer(std::string_view key, std::int64_t fallback,
                                     std::int64_t minimum) const {
    const Value* v = values_.find(key);
    if (!v) return fallback;
    // 10.0 is refused here, because the reader makes it a double.
    if (!v->isInteger()) fail(key, "must be a whole number");
    if (v->asInteger() < minimum) fail(key, "must be at least " + std::to_string(minimum));
    return v->asInteger();
}

std::string SettingsObject::text(std::string_view key, std::string fallback) const {
    const Value* v = values_.find(key);
    if (!v) return fallback;
    if (!v->isString()) fail(key, "must be a text");
    return v->asString();
}

std::vector<std::string> SettingsObject::texts(std::string_view key,
                                               std::vector<std::string> fallback) const {
    const Value* v = values_.find(key);
    if (!v) return fallback;
    if (!v->isArray()) fail(key, "must be a list of texts");
    // An empty list is returned as such, without the fallback; one item of another type refuses
    // the whole list.
    std::vector<std::string> out;
    for (const Value& item : v->asArray()) {
        if (!item.isString()) fail(key, "must be a list of texts");
        out.push_back(item.asString());
    }
    return out;
}

}  // namespace platform::json

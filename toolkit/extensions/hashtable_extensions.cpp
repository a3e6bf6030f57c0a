/*
 * Each typed read finds the entry and hands the result, which is nullptr for a missing key, to
 * TypedValue together with the key's text form. ToJson goes through the entries in table order.
 */
#include "toolkit/extensions/hashtable_extensions.h"

#include "toolkit/extensions/typed_value.h"

namespace Corvane::Extensions {

std::optional<std::string> HashtableExtensions::ToString(const Hashtable& self, const Value& key) {
    return TypedValue::AsString(self.Find(key), KeyText(key));
}

std::int64_t HashtableExtensions::ToLong(const Hashtable& self, const Value& key) {
    return TypedValue::AsLong(self.Find(key), KeyText(key));
}

std::int32_t HashtableExtensions::ToInt(const Hashtable& self, const Value& key) {
    return TypedValue::AsInt(self.Find(key), KeyText(key));
}

float HashtableExtensions::ToFloat(const Hashtable& self, const Value& key) {
    return TypedValue::AsFloat(self.Find(key), KeyText(key));
}

bool HashtableExtensions::ToBool(const Hashtable& self, const Value& key) {
    return TypedValue::AsBool(self.Find(key), KeyText(key));
}

platform::json::Object HashtableExtensions::ToJson(const Hashtable& table) {
    platform::json::Object object;
    // An upper bound: keys that share a text form, such as 1 and "1", end up as one member.
    object.reserve(table.Count());
    for (const auto& [key, value] : table)
        object.set(KeyText(key), value);
    return object;
}

}  // namespace Corvane::Extensions

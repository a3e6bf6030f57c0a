#pragma once
// The typed reads of JsonExtenstions on an untyped hash table, where a missing key reads as
// null (so ToString gives nothing and the other reads fail), and its conversion to a map.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/value.h"
#include "toolkit/extensions/hashtable.h"

namespace Corvane::Extensions {

struct HashtableExtensions {
    using Value = platform::json::Value;

    HashtableExtensions() = delete;

    static std::optional<std::string> ToString(const Hashtable& self, const Value& key);
    static std::int64_t ToLong(const Hashtable& self, const Value& key);
    static std::int32_t ToInt(const Hashtable& self, const Value& key);  // low 32 bits
    static float ToFloat(const Hashtable& self, const Value& key);
    static bool ToBool(const Hashtable& self, const Value& key);

    // A map keyed by each key's text form (KeyText); keys with the same text keep the later
    // value.
    static platform::json::Object ToJson(const Hashtable& table);
};

}  // namespace Corvane::Extensions

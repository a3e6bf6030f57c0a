#pragma once
// Strict accessors on the maps of a read document, and the key conversion every document
// gets on arrival.
//
// Each accessor looks `key` up strictly (a missing key is a KeyNotFoundException) and then
// insists on the JSON type the reader produces (another type is an InvalidCastException): an
// integer member is read only from a JSON integer, so 3.0 where an integer is expected fails.
// Containers come back as pointers into `self` (nullptr for JSON null), valid while `self`
// lives unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/document.h"
#include "platform/json/value.h"
#include "toolkit/extensions/hashtable.h"

namespace Corvane::Extensions {

struct JsonExtenstions {
    using Object = platform::json::Object;
    using Array = platform::json::Array;

    JsonExtenstions() = delete;

    // JSON text to a map with converted keys: nothing for text that is no JSON or is JSON null;
    // an InvalidCastException when the top level is another kind than an object. The body of
    // both ToJson(text) helpers. The keys are converted as the text is read, to the same tree
    // as SnakeToPascal of the read document.
    static std::optional<Object> Parse(std::string_view text);
    // The same read into `document`, which reuses the tree of its last read, so that a reader
    // of one kind of answer allocates nothing after the first: nullptr for text that is no
    // JSON or is JSON null. The map lives in the document until its next read.
    static const Object* Parse(std::string_view text, platform::json::Document& document);

    static const Object* ToJson(const Object& self, std::string_view key);  // object or null
    static const Array* ToList(const Object& self, std::string_view key);   // array or null
    static std::optional<std::string> ToString(const Object& self, std::string_view key);
    static std::int64_t ToLong(const Object& self, std::string_view key);
    // The low 32 bits of a 64-bit integer, without range check: 2^32 + 1 reads as 1.
    static std::int32_t ToInt(const Object& self, std::string_view key);
    static float ToFloat(const Object& self, std::string_view key);
    static bool ToBool(const Object& self, std::string_view key);

    // Every member, copied.
    static Hashtable ToHashtable(const Object& self);

    // Every key of `json` to PascalCase (StringExtensions::SnakeToPascal), and so on down
    // through member objects and through the objects that are elements of member arrays; an
    // array inside an array is copied unconverted. Keys that meet after conversion keep the
    // later value. Converts in place when handed an rvalue.
    static Object SnakeToPascal(Object json);
    static std::optional<Object> SnakeToPascal(std::optional<Object> json);
};

}  // namespace Corvane::Extensions

#include "app/protocol/result_members.h"

#include "toolkit/extensions/errors.h"
#include "toolkit/extensions/json_extenstions.h"
#include "toolkit/extensions/string_extensions.h"

namespace Pallix::ResultMembers {

using Corvane::Extensions::InvalidCastException;
using Corvane::Extensions::JsonExtenstions;

namespace {

std::string quoted(std::string_view key) {
    std::string text(1, '"');
    (text += key) += '"';
    return text;
}

}  // namespace

// The reference is the object that Result() points to, so it must not be used after that object is
// gone.
const platform::json::Object& Required(const Corvane::Runtime::Network::SuccessResponse& answer) {
    const platform::json::Object* result = answer.Result();
    if (!result) throw InvalidCastException("\"Result\" is null, not an object");
    return *result;
}

std::string String(const platform::json::Object& self, std::string_view key) {
    auto text = JsonExtenstions::ToString(self, key);
    if (!text) throw InvalidCastException(quoted(key) + " is null, not a string");
    // *text is not a plain local name, so without the move the string would be copied.
    return std::move(*text);
}

platform::json::DateTime DateTime(const platform::json::Object& self, std::string_view key) {
    return Corvane::Extensions::StringExtensions::ToDateTime(String(self, key));
}

// The pointers lead into the array held by self and dangle once it is changed or destroyed. An
// empty array gives an empty vector, not an error.
std::vector<const platform::json::Object*> Objects(const platform::json::Object& self,
                                                   std::string_view key) {
    const platform::json::Array* list = JsonExtenstions::ToList(self, key);
    if (!list) throw InvalidCastException(quoted(key) + " is null, not an array");
    std::vector<const platform::json::Object*> objects;
    objects.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const platform::json::Object* element = (*list)[i].ifObject();
        // One bad element fails the whole read; a bad second element of "DrawCard" is reported as
        // "DrawCard"[1], counted from zero.
        if (!element)
            throw InvalidCastException(quoted(key) + "[" + std::to_string(i) + "] is " +
                                       std::string(platform::json::kindName((*list)[i].kind())) +
                                       ", not an object");
        objects.push_back(element);
    }
    return objects;
}

}  // namespace Pallix::ResultMembers

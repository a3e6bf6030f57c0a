#pragma once
// Strict reads that the answer records share beyond the toolkit's accessors: members that must
// hold a value where JSON null would only fail later, far from the answer that carried it.
// Errors are those of the accessors: KeyNotFoundException, InvalidCastException,
// FormatException (Corvane::Extensions).

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/date_time.h"
#include "platform/json/value.h"
#include "toolkit/network/success_response.h"

namespace Pallix::ResultMembers {

// The answer's "Result" object; null is an InvalidCastException.
const platform::json::Object& Required(const Corvane::Runtime::Network::SuccessResponse& answer);

// A string member; null is an InvalidCastException.
std::string String(const platform::json::Object& self, std::string_view key);
// A string member read as a date-time.
platform::json::DateTime DateTime(const platform::json::Object& self, std::string_view key);
// An array member whose every element is an object; null, or an element of another kind, is
// an InvalidCastException.
std::vector<const platform::json::Object*> Objects(const platform::json::Object& self,
                                                   std::string_view key);

}  // namespace Pallix::ResultMembers

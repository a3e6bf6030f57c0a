#pragma once
// A session id is a credential: log lines show only its first four characters and "…".
// An id of four characters or fewer shows only "…", and an empty id (none sent yet) stays
// empty.

#include <string>
#include <string_view>

#include "platform/json/value.h"

namespace Corvane::Runtime::Network {

std::string MaskSessionId(std::string_view sessionId);

// `document` with its "SessionId" member masked when that member is a string; a document
// without one comes back as it is.
platform::json::Object WithMaskedSessionId(platform::json::Object document);

}  // namespace Corvane::Runtime::Network

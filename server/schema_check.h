#pragma once
// Whether a store whose schema is at `found` may be opened by this server (schema `ours`) for
// `use`: a newer schema never, an older one only to upgrade it. Each store throws its own error
// with the text.

#include <cstdint>
#include <optional>
#include <string>

#include "server/storage.h"

namespace pallix::server {

// Why not, naming the store as `store` ("the database", a file); nothing when it may.
std::optional<std::string> schemaRefusal(const std::string& store, std::int64_t found, int ours,
                                         SchemaUse use);

}  // namespace pallix::server

#pragma once
// The data directory holds the linked accounts' platform ids (which sign a player in), the TLS
// key and the admin token, so it and its secret files are kept to their owner.

#include <filesystem>

#include "server/server_log.h"

namespace pallix::server {

// Makes the directory (0700) when missing. One that others may enter is narrowed to its owner
// when it is ours, with a log line naming it; one of another user stops the start
// (std::runtime_error naming it), since narrowing it would lock that user out.
void secureDataDirectory(const std::filesystem::path& dir, ServerLog& log);

// The secret files present in the directory (database and its journal files, TLS key, admin
// token) made owner-only, with a log line for each one narrowed.
void secureDataFiles(const std::filesystem::path& dir, ServerLog& log);

}  // namespace pallix::server

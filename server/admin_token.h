#pragma once
// The admin token: 32 random bytes in hex, kept in the data directory readable by its owner
// only, made on first start. The admin endpoint compares it in constant time.

#include <filesystem>
#include <string>
#include <string_view>

#include "server/atomic_file.h"

namespace pallix::server {

std::filesystem::path adminTokenFile(const std::filesystem::path& dataDir);
std::filesystem::path adminPortFile(const std::filesystem::path& dataDir);

// The stored token, made (0600) when there is none. std::runtime_error when unwritable.
std::string loadOrCreateAdminToken(const std::filesystem::path& dataDir);
// std::runtime_error when the file is missing (no server has started here).
std::string readAdminToken(const std::filesystem::path& dataDir);

// Time independent of where the texts first differ.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace pallix::server

#pragma once
// How the audit log words the details of a change, the same from every store.

#include <cstdint>
#include <string>

namespace pallix::server {

// "+50 coins (12 -> 62)".
std::string grantDetail(std::int64_t coins, std::int64_t before, std::int64_t after);

// The target of an action on a player: "player:12".
std::string playerTarget(std::int64_t playerId);

}  // namespace pallix::server

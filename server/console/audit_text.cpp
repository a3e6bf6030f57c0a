#include "server/console/audit_text.h"

namespace pallix::server {

std::string grantDetail(std::int64_t coins, std::int64_t before, std::int64_t after) {
    return (coins >= 0 ? "+" : "") + std::to_string(coins) + " coins (" + std::to_string(before) +
           " -> " + std::to_string(after) + ")";
}

std::string playerTarget(std::int64_t playerId) {
    return "player:" + std::to_string(playerId);
}

}  // namespace pallix::server

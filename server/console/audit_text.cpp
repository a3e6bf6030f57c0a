#include "server/console/audit_text.h"

namespace pallix::server {

std::string grantDetail(std::int64_t coins, std::int64_t before, std::int64_t after) {
    std::string text = coins >= 0 ? "+" : "";
    text += std::to_string(coins);
    text.append(" coins (").append(std::to_string(before));
    text.append(" -> ").append(std::to_string(after)).append(")");
    return text;
}

std::string playerTarget(std::int64_t playerId) {
    return "player:" + std::to_string(playerId);
}

}  // namespace pallix::server

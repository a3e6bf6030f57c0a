/*
 * Turns a grant request into a new coin state and finished audit entry, leaving storage to the
 * caller.
 */
#include "server/console/coin_grant.h"

#include "server/console/audit_text.h"

namespace pallix::server {

std::optional<GrantedCoins> grantedCoins(const CoinState& before, const GrantRequest& r) {
    const std::int64_t had = currentCoins(before, r.now, r.rules);
    // With 3 coins, -3 passes and -4 is refused.
    if (had + r.coins < 0) return std::nullopt;
    GrantedCoins granted{spendCoins(before, r.now, r.rules, -r.coins), r.audit};
    granted.audit.detail = grantDetail(r.coins, had, currentCoins(granted.coins, r.now, r.rules));
    return granted;
}

}  // namespace pallix::server

#pragma once
// What an operator's grant does to a player's coins, the same in every store. A grant is a
// negative cost: below the cap the interval under way is kept. A take-back may not leave the
// player below no coins.

#include <optional>

#include "server/coin_clock.h"
#include "server/console/console_store.h"

namespace pallix::server {

struct GrantedCoins {
    CoinState coins;   // the player's row after the grant
    AuditEntry audit;  // the request's entry, its detail saying the coins before and after
};

// Nothing when the grant takes back more coins than the player has at `request.now`.
std::optional<GrantedCoins> grantedCoins(const CoinState& before, const GrantRequest& request);

}  // namespace pallix::server

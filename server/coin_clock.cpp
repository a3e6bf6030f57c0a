/*
 * Integer arithmetic on a stored amount and its time: nothing ticks in the background, and
 * spending returns a new state for the caller to keep.
 */
#include "server/coin_clock.h"

#include <algorithm>

namespace pallix::server {

std::int64_t regainedCoins(const CoinState& state, std::int64_t now, const CoinRules& rules) {
    // Testing the interval first also keeps the division below from dividing by zero.
    if (rules.intervalSeconds <= 0 || now <= state.lastUpdate) return 0;
    return (now - state.lastUpdate) / rules.intervalSeconds;
}

std::int64_t currentCoins(const CoinState& state, std::int64_t now, const CoinRules& rules) {
    const std::int64_t regained = regainedCoins(state, now, rules);
    // With a cap of 30, 35 stored coins give 5 + 30, and 28 with 3 regained give 0 + 30.
    return std::max<std::int64_t>(state.coin - rules.maxCoin, 0) +
           std::min(regained + state.coin, rules.maxCoin);
}

CoinState spendCoins(const CoinState& state, std::int64_t now, const CoinRules& rules,
                     std::int64_t cost) {
    const std::int64_t regained = regainedCoins(state, now, rules);
    const std::int64_t before = currentCoins(state, now, rules);
    CoinState next;
    next.coin = before - cost;
    if (state.coin + regained < rules.maxCoin && rules.intervalSeconds > 0) {
        next.lastUpdate = state.lastUpdate + regained * rules.intervalSeconds;
        if (next.lastUpdate > now) next.lastUpdate = now;
    } else {
        next.lastUpdate = now;
    }
    return next;
}

}  // namespace pallix::server

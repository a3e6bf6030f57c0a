#pragma once
// The coin arithmetic both sides share. The server stores the coins of its last coin update
// and when that was; the app adds one coin per interval since then, up to the cap, and shows a
// grant above the cap in full. The server computes the same figure when coins are spent.

#include <cstdint>

namespace pallix::server {

struct CoinState {
    std::int64_t coin = 0;        // coins at the last coin update
    std::int64_t lastUpdate = 0;  // unix seconds of that update
};

struct CoinRules {
    std::int64_t maxCoin = 30;
    std::int64_t intervalSeconds = 300;
};

// Coins regained since the last update: whole intervals, truncated toward zero. A clock that
// went back gives 0 rather than taking coins away.
std::int64_t regainedCoins(const CoinState& state, std::int64_t now, const CoinRules& rules);

// max(S - M, 0) + min(regained + S, M): what the app shows at `now`.
std::int64_t currentCoins(const CoinState& state, std::int64_t now, const CoinRules& rules);

// The state after spending `cost` coins at `now` (the caller has checked there are enough).
// Below the cap the interval already under way is kept: the new update time advances by the
// whole intervals regained only. At or above the cap recovery starts afresh from `now`.
CoinState spendCoins(const CoinState& state, std::int64_t now, const CoinRules& rules,
                     std::int64_t cost);

}  // namespace pallix::server

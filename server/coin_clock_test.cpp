#include "server/coin_clock.h"

#include <gtest/gtest.h>

namespace pallix::server {
namespace {

constexpr CoinRules kRules{30, 300};
constexpr std::int64_t kStart = 1'000'000;

struct CoinCase {
    std::int64_t coin;
    std::int64_t elapsed;
    std::int64_t expected;
};

TEST(CoinClock, MatchesTheAppsFormula) {
    const CoinCase cases[] = {
        {5, 1000, 8},    // three whole intervals
        {28, 900, 30},   // capped
        {35, 5000, 35},  // a grant above the cap is shown in full, nothing on top
        {0, 299, 0},    {0, 300, 1}, {10, -600, 10},  // a clock that went back takes nothing away
    };
    for (const auto& c : cases) {
        EXPECT_EQ(currentCoins({c.coin, kStart}, kStart + c.elapsed, kRules), c.expected)
            << c.coin << " coins, " << c.elapsed << " s";
    }
    EXPECT_EQ(currentCoins({7, kStart}, kStart + 10'000, CoinRules{30, 0}), 7);
}

TEST(CoinClock, SpendingKeepsThePartialInterval) {
    // 5 coins + 1000 s = 8 coins with 100 s of the next interval under way.
    const CoinState after = spendCoins({5, kStart}, kStart + 1000, kRules, 8);
    EXPECT_EQ(after.coin, 0);
    EXPECT_EQ(after.lastUpdate, kStart + 900);
    EXPECT_EQ(currentCoins(after, kStart + 1199, kRules), 0);
    EXPECT_EQ(currentCoins(after, kStart + 1200, kRules), 1);
}

TEST(CoinClock, SpendingAtTheCapRestartsRecovery) {
    const CoinState after = spendCoins({30, kStart}, kStart + 10'000, kRules, 10);
    EXPECT_EQ(after.coin, 20);
    EXPECT_EQ(after.lastUpdate, kStart + 10'000);
    EXPECT_EQ(currentCoins(after, kStart + 10'299, kRules), 20);
}

}  // namespace
}  // namespace pallix::server

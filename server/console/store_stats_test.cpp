// The overview's counts of the day, on both stores: draws today and players active today (a
// session made or a draw since the day began), with draws of other days and erased players
// among them.

#include <gtest/gtest.h>

#include "server/console/console_store.h"
#include "server/test_dir.h"
#include "server/test_stores.h"

namespace pallix::server {
namespace {

constexpr std::int64_t kDay = 86'400;
constexpr std::int64_t kToday = 20'000 * kDay;
const std::string kThame = "74C8C73B74005CB2BB1D2F78304F565D";

class StoreStatsTest : public ::testing::TestWithParam<StoreChoice::Kind> {
  protected:
    // A new player whose session was made at `at`.
    std::int64_t player(std::int64_t at) {
        LoginRequestData login;
        login.newSessionHash = "session-" + std::to_string(++sessions_);
        login.sessionExpires = at + kDay;
        login.now = at;
        login.initialCoin = 100;
        return storage_->login(login).player.id;
    }

    void draw(std::int64_t playerId, std::int64_t at) {
        ASSERT_TRUE(storage_->draw(playerId, kThame, 30, {}, [at](const DrawState& state) {
            DrawChange change;
            change.coins = state.player.coins;
            change.orderNos = {1};
            change.drawnAt = at;
            return DrawDecision(change);
        }));
    }

    StoreStats today() { return storage_->console().stats(kToday); }

    TestDir dir_;
    testing::TestStore store_{GetParam(), dir_.path()};
    std::unique_ptr<Storage> storage_ = store_.open();
    int sessions_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Stores, StoreStatsTest, testing::kStores, testing::storeName);

TEST_P(StoreStatsTest, CountsOnlyWhatHappenedSinceTheDayBegan) {
    EXPECT_EQ(today().drawsToday, 0);  // an empty store
    const std::int64_t old = player(kToday - kDay);
    draw(old, kToday - kDay);
    draw(old, kToday - 1);
    EXPECT_EQ(today().drawsToday, 0);
    EXPECT_EQ(today().playersActiveToday, 0);

    draw(old, kToday);  // the day's first second counts
    const std::int64_t gone = player(kToday + 10);
    draw(gone, kToday + 20);
    player(kToday + 30);  // signed in, no draw
    draw(old, kToday + 40);
    StoreStats s = today();
    EXPECT_EQ(s.players, 3);
    EXPECT_EQ(s.drawsToday, 3);
    EXPECT_EQ(s.playersActiveToday, 3);

    // An erased player's draws leave a gap among the day's; the others still count.
    ASSERT_TRUE(storage_->erasePlayer(gone, kToday + 50));
    s = today();
    EXPECT_EQ(s.drawsToday, 2);
    EXPECT_EQ(s.playersActiveToday, 2);
    EXPECT_EQ(storage_->console().stats(kToday + kDay).drawsToday, 0);  // tomorrow
}

}  // namespace
}  // namespace pallix::server

// The storage contract, run against every store.

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/test_dir.h"
#include "server/test_stores.h"

namespace pallix::server {
namespace {

using testing::TestStore;

constexpr std::int64_t kStartCoins = 1'000'000;
const std::string kThame = "74C8C73B74005CB2BB1D2F78304F565D";

LoginRequestData newPlayer(const std::string& session) {
    LoginRequestData r;
    r.newSessionHash = session;
    r.sessionExpires = 100;
    r.now = 1;
    r.initialCoin = kStartCoins;
    return r;
}

// Ten cards for one coin, every time.
DrawDecision tenForOne(const DrawState& state) {
    DrawChange change;
    change.coins = {state.player.coins.coin - 1, state.player.coins.lastUpdate};
    change.cost = 1;
    for (int i = 1; i <= 10; ++i)
        change.orderNos.push_back(i);
    return change;
}

class StorageTest : public ::testing::TestWithParam<StoreChoice::Kind> {
  protected:
    TestDir dir_;
    TestStore store_{GetParam(), dir_.path()};
};

INSTANTIATE_TEST_SUITE_P(Stores, StorageTest, testing::kStores, testing::storeName);

TEST_P(StorageTest, CreatesTheSchemaOnceAndKeepsData) {
    std::int64_t id = 0;
    {
        auto storage = store_.open();
        id = storage->login(newPlayer("s1")).player.id;
        ASSERT_TRUE(storage->draw(id, kThame, 30, {}, tenForOne));
    }
    auto reopened = store_.open();
    EXPECT_EQ(reopened->sessionPlayer("s1", 50), id);
    EXPECT_EQ(reopened->sessionPlayer("s1", 100), std::nullopt);  // expired
    const auto cards = reopened->collection(id, {kThame, "another"}, 30);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].drawCount, 10);
    EXPECT_EQ(cards[0].counts[0], 1);
    EXPECT_EQ(cards[0].counts[29], 0);
    EXPECT_EQ(cards[1].thameId, "another");
    EXPECT_EQ(cards[1].drawCount, 0);
}

TEST_P(StorageTest, ANewerSchemaStopsTheStartSayingSo) {
    store_.open();
    store_.execute(GetParam() == StoreChoice::Kind::Sqlite
                       ? "PRAGMA user_version=99"
                       : "UPDATE schema_version SET version = 99");
    try {
        store_.open();
        FAIL() << "opened a database of schema 99";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("newer than this server"), std::string::npos)
            << e.what();
    }
}

// A database of the first schema (before call keys were kept) is brought up to date at start,
// keeping its players and cards.
TEST_P(StorageTest, AnOlderSchemaIsUpgradedKeepingItsData) {
    std::int64_t id = 0;
    {
        auto storage = store_.open();
        id = storage->login(newPlayer("s1")).player.id;
        ASSERT_TRUE(storage->draw(id, kThame, 30, {}, tenForOne));
    }
    // What the first schema lacked is taken away again: the kept answers of calls, and the
    // console's step, alike on both stores.
    std::vector<std::string> toFirstSchema{"DROP TABLE operator_sessions",
                                           "DROP TABLE operators",
                                           "DROP TABLE audit_log",
                                           "DROP TABLE thame_rules",
                                           "DROP TABLE server_hosts",
                                           "ALTER TABLE players DROP COLUMN locked_reason",
                                           "ALTER TABLE sessions DROP COLUMN created_at",
                                           "ALTER TABLE draws DROP COLUMN kind",
                                           "ALTER TABLE draws DROP COLUMN cards",
                                           "ALTER TABLE draws DROP COLUMN coin_before",
                                           "ALTER TABLE draws DROP COLUMN coin_after",
                                           "ALTER TABLE draws DROP COLUMN call_key"};
    const std::vector<std::string> toFirstCalls =
        GetParam() == StoreChoice::Kind::Sqlite
            ? std::vector<std::string>{"DROP INDEX draws_by_player", "DROP TABLE erased_sessions",
                                       "DROP TABLE call_answers", "DROP TABLE operator_switches",
                                       "PRAGMA user_version=1"}
            : std::vector<std::string>{"DROP INDEX draws_by_time", "DROP TABLE erased_sessions",
                                       "DROP TABLE call_answers", "DROP TABLE operator_switches",
                                       "UPDATE schema_version SET version = 1"};
    toFirstSchema.insert(toFirstSchema.end(), toFirstCalls.begin(), toFirstCalls.end());
    for (const auto& statement : toFirstSchema)
        store_.execute(statement);
    auto upgraded = store_.open();
    EXPECT_EQ(upgraded->collection(id, {kThame}, 30)[0].drawCount, 10);
    const CallKey call{"k1", "t/1", 10, 610};
    ASSERT_TRUE(upgraded->draw(id, kThame, 30, call, tenForOne));
    const auto repeat = upgraded->draw(id, kThame, 30, call, tenForOne);
    ASSERT_TRUE(repeat);
    EXPECT_TRUE(std::holds_alternative<RepeatedAnswer>(*repeat));
    EXPECT_EQ(upgraded->player(id)->coins.coin, kStartCoins - 2);
    EXPECT_TRUE(upgraded->erasePlayer(id, 20));
    EXPECT_TRUE(upgraded->isErasedSession("s1", 20));
}

TEST_P(StorageTest, ACardDrawnSeveralTimesCountsEachCopy) {
    auto opened = store_.open();
    Storage& storage = *opened;
    const auto id = storage.login(newPlayer("s")).player.id;
    auto draw = [&](std::vector<int> orderNos) {
        return storage.draw(id, kThame, 30, {}, [&](const DrawState& state) -> DrawDecision {
            DrawChange change;
            change.coins = state.player.coins;
            change.orderNos = orderNos;
            return change;
        });
    };
    ASSERT_TRUE(draw({3, 3, 7, 3, 30}));
    ASSERT_TRUE(draw({7, 1}));
    const auto cards = storage.collection(id, {kThame}, 30)[0];
    EXPECT_EQ(cards.counts[0], 1);
    EXPECT_EQ(cards.counts[2], 3);
    EXPECT_EQ(cards.counts[6], 2);
    EXPECT_EQ(cards.counts[29], 1);
    EXPECT_EQ(cards.drawCount, 7);
}

TEST_P(StorageTest, RefusedDrawChangesNothing) {
    auto opened = store_.open();
    Storage& storage = *opened;
    const auto id = storage.login(newPlayer("s")).player.id;
    auto refuse = [](const DrawState&) -> DrawDecision {
        return Corvane::ErrorCode::Not_Enough_Coin;
    };
    const auto decision = storage.draw(id, kThame, 30, {}, refuse);
    ASSERT_TRUE(decision);
    EXPECT_EQ(std::get<Corvane::ErrorCode>(*decision), Corvane::ErrorCode::Not_Enough_Coin);
    EXPECT_EQ(storage.player(id)->coins.coin, kStartCoins);
    EXPECT_EQ(storage.collection(id, {kThame}, 30)[0].drawCount, 0);
    EXPECT_EQ(storage.draw(id + 1, kThame, 30, {}, tenForOne), std::nullopt);
}

CallKey keyed(const std::string& key, const std::string& request, std::int64_t now) {
    return CallKey{key, request, now, now + 600};
}

DrawDecision tenForOneAnswering(const DrawState& state) {
    DrawDecision decision = tenForOne(state);
    std::get<DrawChange>(decision).answer = "coins " + std::to_string(state.player.coins.coin - 1);
    return decision;
}

// The answer of a committed draw is kept with it: a repeat of its key, even after a restart,
// gets that answer and charges nothing, until the key is forgotten.
TEST_P(StorageTest, ARepeatedCallKeyGetsTheKeptAnswerOnce) {
    std::int64_t id = 0;
    std::int64_t other = 0;
    {
        auto storage = store_.open();
        id = storage->login(newPlayer("s1")).player.id;
        other = storage->login(newPlayer("s2")).player.id;
        const auto first =
            storage->draw(id, kThame, 30, keyed("k1", "t/1", 10), tenForOneAnswering);
        ASSERT_TRUE(first && std::holds_alternative<DrawChange>(*first));
    }
    auto storage = store_.open();
    auto outcome = [&](std::int64_t player, const CallKey& call) {
        return *storage->draw(player, kThame, 30, call, tenForOneAnswering);
    };
    const auto repeat = outcome(id, keyed("k1", "t/1", 20));
    ASSERT_TRUE(std::holds_alternative<RepeatedAnswer>(repeat));
    EXPECT_EQ(std::get<RepeatedAnswer>(repeat).answer, "coins " + std::to_string(kStartCoins - 1));
    EXPECT_EQ(storage->player(id)->coins.coin, kStartCoins - 1);

    // The same key asking for something else is refused, and changes nothing.
    const auto mismatch = outcome(id, keyed("k1", "t/2", 20));
    ASSERT_TRUE(std::holds_alternative<Corvane::ErrorCode>(mismatch));
    EXPECT_EQ(std::get<Corvane::ErrorCode>(mismatch), Corvane::ErrorCode::Invalid_Argument);
    // Keys belong to their player; calls without a key are never matched.
    EXPECT_TRUE(std::holds_alternative<DrawChange>(outcome(other, keyed("k1", "t/1", 20))));
    EXPECT_TRUE(std::holds_alternative<DrawChange>(outcome(id, CallKey{})));
    EXPECT_TRUE(std::holds_alternative<DrawChange>(outcome(id, CallKey{})));
    EXPECT_EQ(storage->player(id)->coins.coin, kStartCoins - 3);
    // Past its time the key is forgotten and draws anew.
    EXPECT_TRUE(std::holds_alternative<DrawChange>(outcome(id, keyed("k1", "t/1", 610))));
    EXPECT_EQ(storage->player(id)->coins.coin, kStartCoins - 4);
}

// A call key's answer is kept for its whole time, whatever keys came after it: keys A, B, then
// A again give A's answer and charge for two draws only.
TEST_P(StorageTest, EveryKeyKeepsItsAnswerNotOnlyTheLatest) {
    auto storage = store_.open();
    const auto id = storage->login(newPlayer("s")).player.id;
    auto outcome = [&](const std::string& key, std::int64_t now) {
        return *storage->draw(id, kThame, 30, keyed(key, "t/1", now), tenForOneAnswering);
    };
    ASSERT_TRUE(std::holds_alternative<DrawChange>(outcome("A", 10)));
    ASSERT_TRUE(std::holds_alternative<DrawChange>(outcome("B", 11)));
    const auto againA = outcome("A", 12);
    ASSERT_TRUE(std::holds_alternative<RepeatedAnswer>(againA));
    EXPECT_EQ(std::get<RepeatedAnswer>(againA).answer, "coins " + std::to_string(kStartCoins - 1));
    const auto againB = outcome("B", 13);
    ASSERT_TRUE(std::holds_alternative<RepeatedAnswer>(againB));
    EXPECT_EQ(std::get<RepeatedAnswer>(againB).answer, "coins " + std::to_string(kStartCoins - 2));
    EXPECT_EQ(storage->player(id)->coins.coin, kStartCoins - 2);

    // Many keys later, long past A's time, A draws anew while a fresh key is still kept.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(std::holds_alternative<DrawChange>(outcome("k" + std::to_string(i), 700)));
    EXPECT_TRUE(std::holds_alternative<DrawChange>(outcome("A", 700)));
    EXPECT_TRUE(std::holds_alternative<RepeatedAnswer>(outcome("k0", 701)));
    EXPECT_EQ(storage->player(id)->coins.coin, kStartCoins - 303);
}

// Erasing takes every row of the player and nothing of anyone else's; the sessions it held
// are remembered as erased until they would have expired, and the platform id is free again.
TEST_P(StorageTest, ErasingAPlayerTakesAllItsRowsAndOnlyThose) {
    auto opened = store_.open();
    Storage& storage = *opened;
    LoginRequestData linked = newPlayer("s1");
    linked.socialPlatformId = "platform-1";
    const auto id = storage.login(linked).player.id;
    LoginRequestData second = newPlayer("s1b");
    second.sessionHash = "s1";  // replaces s1
    ASSERT_EQ(storage.login(second).player.id, id);
    LoginRequestData aged = newPlayer("s1-old");
    aged.sessionHash = "s1b";
    aged.sessionExpires = 5;  // expired by the erasure
    ASSERT_EQ(storage.login(aged).player.id, id);
    LoginRequestData fresh = newPlayer("s1c");
    fresh.socialPlatformId = "platform-1";
    ASSERT_EQ(storage.login(fresh).player.id, id);
    ASSERT_TRUE(storage.draw(id, kThame, 30, keyed("k1", "t/1", 10), tenForOneAnswering));
    ASSERT_TRUE(storage.draw(id, "another", 30, {}, tenForOne));
    const auto other = storage.login(newPlayer("s2")).player.id;
    ASSERT_TRUE(storage.draw(other, kThame, 30, {}, tenForOne));
    const std::int64_t otherRows = store_.rowsOfPlayer(other);

    const auto erased = storage.erasePlayer(id, 20);
    ASSERT_TRUE(erased);
    EXPECT_EQ(erased->id, id);
    EXPECT_TRUE(erased->wasLinked);
    EXPECT_EQ(erased->sessions, 1);  // s1c; s1-old had expired
    EXPECT_EQ(erased->cards, 20);
    EXPECT_EQ(erased->draws, 2);
    EXPECT_EQ(store_.rowsOfPlayer(id), 0);
    EXPECT_EQ(storage.player(id), std::nullopt);
    EXPECT_EQ(storage.sessionPlayer("s1c", 20), std::nullopt);
    EXPECT_EQ(storage.draw(id, kThame, 30, {}, tenForOne), std::nullopt);

    struct Case {
        const char* session;
        std::int64_t now;
        bool erased;
    };
    for (const Case& c : {Case{"s1c", 20, true}, Case{"s1c", 100, false}, Case{"s1-old", 20, false},
                          Case{"s2", 20, false}, Case{"unknown", 20, false}}) {
        EXPECT_EQ(storage.isErasedSession(c.session, c.now), c.erased) << c.session << " " << c.now;
    }
    // Erased already: nothing, and nothing else changes.
    EXPECT_EQ(storage.erasePlayer(id, 21), std::nullopt);
    EXPECT_EQ(store_.rowsOfPlayer(other), otherRows);
    EXPECT_EQ(storage.player(other)->coins.coin, kStartCoins - 1);

    // The platform id signs in a new player now, and the old session finds nobody.
    LoginRequestData again = newPlayer("s3");
    again.sessionHash = "s1c";
    again.socialPlatformId = "platform-1";
    again.now = 22;
    const auto reborn = storage.login(again);
    EXPECT_TRUE(reborn.isFirstLogin);
    EXPECT_NE(reborn.player.id, id);
    EXPECT_EQ(reborn.player.socialPlatformId, "platform-1");
    EXPECT_EQ(reborn.player.coins.coin, kStartCoins);

    // The erasure outlives a restart.
    opened.reset();
    EXPECT_TRUE(store_.open()->isErasedSession("s1c", 30));
}

// Two stores on one database stand for two server processes: draws of one player from both
// at once spend each coin once, and every draw is whole.
TEST_P(StorageTest, DrawsOfOnePlayerFromTwoServersAtOnceSpendEachCoinOnce) {
    constexpr int kThreads = 8;
    constexpr int kDraws = 25;
    constexpr std::int64_t kCoins = kThreads * kDraws;  // exactly enough for half of them
    auto first = store_.open();
    auto second = store_.open();
    LoginRequestData login = newPlayer("s");
    login.initialCoin = kCoins;
    const auto id = first->login(login).player.id;
    std::atomic<int> granted{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2 * kThreads; ++t) {
        threads.emplace_back([&, t] {
            Storage& storage = t % 2 ? *first : *second;
            for (int i = 0; i < kDraws; ++i) {
                const auto decision =
                    storage.draw(id, kThame, 30, {}, [](const DrawState& state) -> DrawDecision {
                        if (state.player.coins.coin < 1) return Corvane::ErrorCode::Not_Enough_Coin;
                        return tenForOne(state);
                    });
                ++(decision && std::holds_alternative<DrawChange>(*decision) ? granted : refused);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(granted.load(), kCoins);
    EXPECT_EQ(refused.load(), kCoins);
    EXPECT_EQ(first->player(id)->coins.coin, 0);
    const auto totals = store_.totals();
    EXPECT_EQ(totals.draws, kCoins);
    EXPECT_EQ(totals.spent, kCoins);
    EXPECT_EQ(totals.cardsOwned, kCoins * 10);
    EXPECT_EQ(totals.drawCounts, kCoins * 10);
}

// Two logins linking one new platform id at once, through two servers: one player gets it,
// and both sessions lead to that player.
TEST_P(StorageTest, TwoDevicesLinkingOneIdAtOnceReachOnePlayer) {
    auto first = store_.open();
    auto second = store_.open();
    for (int round = 0; round < 10; ++round) {
        const std::string platformId = "platform-" + std::to_string(round);
        std::vector<std::thread> threads;
        std::int64_t players[4] = {};
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                LoginRequestData r = newPlayer(platformId + "-session-" + std::to_string(t));
                r.socialPlatformId = platformId;
                players[t] = (t % 2 ? *first : *second).login(r).player.id;
            });
        }
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(first->player(players[0])->socialPlatformId, platformId) << round;
        for (int t = 0; t < 4; ++t) {
            EXPECT_EQ(players[t], players[0]) << round;
            EXPECT_EQ(first->sessionPlayer(platformId + "-session-" + std::to_string(t), 50),
                      players[0]);
        }
    }
}

// Draws run in a child that is killed at an arbitrary moment; every draw the child saw
// committed is in the database, and every draw there is whole: coins, cards, counts agree.
TEST_P(StorageTest, KilledWriterLosesNoCommittedDrawAndLeavesNoHalfDraw) {
    std::int64_t id = 0;
    {
        auto storage = store_.open();
        id = storage->login(newPlayer("s")).player.id;
    }
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        auto storage = store_.open();
        for (;;) {
            storage->draw(id, kThame, 30, {}, tenForOne);
            const char committed = 1;
            if (write(pipeFds[1], &committed, 1) != 1) _exit(1);
        }
    }
    close(pipeFds[1]);
    int seen = 0;
    char byte = 0;
    while (seen < 200 && read(pipeFds[0], &byte, 1) == 1)
        ++seen;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Commits reported after the count above may be in the pipe still: count them too.
    while (read(pipeFds[0], &byte, 1) == 1)
        ++seen;
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto reopened = store_.open();
    const auto totals = store_.totals();
    EXPECT_GE(totals.draws, seen);
    EXPECT_LE(totals.draws, seen + 1);  // at most the one that committed as the child died
    EXPECT_EQ(totals.cardsOwned, totals.cardsDrawn);
    const auto collection = reopened->collection(id, {kThame}, 30);
    EXPECT_EQ(collection[0].drawCount, totals.cardsDrawn);
    EXPECT_EQ(totals.cardsDrawn, totals.draws * 10);
    EXPECT_EQ(reopened->player(id)->coins.coin, kStartCoins - totals.spent);
}

}  // namespace
}  // namespace pallix::server

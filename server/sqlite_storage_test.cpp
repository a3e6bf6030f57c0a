/*
 * Tests a store on a real database file, each test in its own TestDir. They log a player in, run
 * draws whose result is fixed by a decide callback, and then check balances, card counts and kept
 * answers through the store's own reads. Where data must outlast a store, the first one is
 * destroyed in an inner scope, or its process is killed, and a second is opened on the same path.
 * A raw connection to the same file is used where the store's interface does not reach: to change
 * the schema version and to total the tables.
 */
#include "server/sqlite_storage.h"

#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/test_dir.h"

namespace pallix::server {
namespace {

constexpr std::int64_t kStartCoins = 1'000'000;
const std::string kThame = "74C8C73B74005CB2BB1D2F78304F565D";

// Sets neither an old session nor a platform id, so each login with a fresh hash makes a new
// player. The session is valid at time 99 and expired at 100.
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
    // The new balance is computed from the state the store passes in, with no check that a coin is
    // left, so the starting balance must exceed the number of draws a test makes.
    change.coins = {state.player.coins.coin - 1, state.player.coins.lastUpdate};
    change.cost = 1;
    for (int i = 1; i <= 10; ++i)
        change.orderNos.push_back(i);
    return change;
}

TEST(SqliteStorage, CreatesTheSchemaOnceAndKeepsData) {
    TestDir dir;
    const auto file = dir.path() / "pallix.db";
    std::int64_t id = 0;
    {
        SqliteStorage storage(file);
        id = storage.login(newPlayer("s1")).player.id;
        ASSERT_TRUE(storage.draw(id, kThame, 30, {}, tenForOne));
    }
    SqliteStorage reopened(file);
    EXPECT_EQ(reopened.sessionPlayer("s1", 50), id);
    EXPECT_EQ(reopened.sessionPlayer("s1", 100), std::nullopt);  // expired
    const auto cards = reopened.collection(id, {kThame}, 30);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].drawCount, 10);
    EXPECT_EQ(cards[0].counts[0], 1);
    EXPECT_EQ(cards[0].counts[29], 0);

    // 99 is above kSchemaVersion (3), so the next open must throw instead of using the file.
    SqliteConnection raw(file);
    raw.execute("PRAGMA user_version=99");
    // The braces matter: with parentheses the statement would declare a variable named file
    // instead of building a temporary store from the path.
    EXPECT_THROW(SqliteStorage{file}, SqliteError);
}

TEST(SqliteStorage, ACardDrawnSeveralTimesCountsEachCopy) {
    TestDir dir;
    SqliteStorage storage(dir.path() / "pallix.db");
    const auto id = storage.login(newPlayer("s")).player.id;
    // Coins are passed back unchanged, so only the card counts move. The list may hold duplicates,
    // in any order.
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
    // Over both draws card 3 came three times (index 2) and card 7 twice (index 6); drawCount adds
    // up cards, not calls: 5 + 2 = 7.
    const auto cards = storage.collection(id, {kThame}, 30)[0];
    EXPECT_EQ(cards.counts[0], 1);
    EXPECT_EQ(cards.counts[2], 3);
    EXPECT_EQ(cards.counts[6], 2);
    EXPECT_EQ(cards.counts[29], 1);
    EXPECT_EQ(cards.drawCount, 7);
}

TEST(SqliteStorage, RefusedDrawChangesNothing) {
    TestDir dir;
    SqliteStorage storage(dir.path() / "pallix.db");
    const auto id = storage.login(newPlayer("s")).player.id;
    auto refuse = [](const DrawState&) -> DrawDecision {
        return Corvane::ErrorCode::Not_Enough_Coin;
    };
    const auto decision = storage.draw(id, kThame, 30, {}, refuse);
    // The optional is filled for a refusal too; it is empty only when the player does not exist,
    // as for id + 1 below.
    ASSERT_TRUE(decision);
    EXPECT_EQ(std::get<Corvane::ErrorCode>(*decision), Corvane::ErrorCode::Not_Enough_Coin);
    EXPECT_EQ(storage.player(id)->coins.coin, kStartCoins);
    EXPECT_EQ(storage.collection(id, {kThame}, 30)[0].drawCount, 0);
    EXPECT_EQ(storage.draw(id + 1, kThame, 30, {}, tenForOne), std::nullopt);
}

// The answer is kept for 600 from now: a call at 10 is kept until 610.
CallKey keyed(const std::string& key, const std::string& request, std::int64_t now) {
    return CallKey{key, request, now, now + 600};
}

// Puts the balance after the draw into the answer, so a kept answer (999999 after the first draw)
// differs from what a second draw would produce (999998).
DrawDecision tenForOneAnswering(const DrawState& state) {
    DrawDecision decision = tenForOne(state);
    std::get<DrawChange>(decision).answer = "coins " + std::to_string(state.player.coins.coin - 1);
    return decision;
}

// The answer of a committed draw is kept with it: a repeat of its key, even after a restart,
// gets that answer and charges nothing, until the key is forgotten.
TEST(SqliteStorage, ARepeatedCallKeyGetsTheKeptAnswerOnce) {
    TestDir dir;
    const auto file = dir.path() / "pallix.db";
    std::int64_t id = 0;
    std::int64_t other = 0;
    {
        SqliteStorage storage(file);
        id = storage.login(newPlayer("s1")).player.id;
        other = storage.login(newPlayer("s2")).player.id;
        const auto first = storage.draw(id, kThame, 30, keyed("k1", "t/1", 10), tenForOneAnswering);
        ASSERT_TRUE(first && std::holds_alternative<DrawChange>(*first));
    }
    SqliteStorage storage(file);
    auto outcome = [&](std::int64_t player, const CallKey& call) {
        return *storage.draw(player, kThame, 30, call, tenForOneAnswering);
    };
    const auto repeat = outcome(id, keyed("k1", "t/1", 20));
    ASSERT_TRUE(std::holds_alternative<RepeatedAnswer>(repeat));
    EXPECT_EQ(std::get<RepeatedAnswer>(repeat).answer, "coins " + std::to_string(kStartCoins - 1));
    EXPECT_EQ(storage.player(id)->coins.coin, kStartCoins - 1);

    // The same key asking for something else is refused, and changes nothing.
    const auto mismatch = outcome(id, keyed("k1", "t/2", 20));
    ASSERT_TRUE(std::holds_alternative<Corvane::ErrorCode>(mismatch));
    EXPECT_EQ(std::get<Corvane::ErrorCode>(mismatch), Corvane::ErrorCode::Invalid_Argument);
    // Keys belong to their player; calls without a key are never matched.
    EXPECT_TRUE(std::holds_alternative<DrawChange>(outcome(other, keyed("k1", "t/1", 20))));
    EXPECT_TRUE(std::holds_alternative<DrawChange>(outcome(id, CallKey{})));
    EXPECT_TRUE(std::holds_alternative<DrawChange>(outcome(id, CallKey{})));
    // Three coins are gone: the first keyed draw and the two without a key. The other player's
    // draw was charged to that player.
    EXPECT_EQ(storage.player(id)->coins.coin, kStartCoins - 3);
    // Past its time the key is forgotten and draws anew.
    EXPECT_TRUE(std::holds_alternative<DrawChange>(outcome(id, keyed("k1", "t/1", 610))));
    // 610 is exactly the first call's keptUntil, and a key kept until now or earlier is forgotten,
    // so this tests the boundary itself.
    EXPECT_EQ(storage.player(id)->coins.coin, kStartCoins - 4);
}

// Draws run in a child that is killed at an arbitrary moment; every draw the child saw
// committed is in the database, and every draw there is whole: coins, cards, counts agree.
TEST(SqliteStorage, KilledWriterLosesNoCommittedDrawAndLeavesNoHalfDraw) {
    TestDir dir;
    const auto file = dir.path() / "pallix.db";
    std::int64_t id = 0;
    {
        // This store is closed before the fork because SQLite connections must not be carried into
        // a child, and threads other than the forking one do not exist there.
        SqliteStorage storage(file);
        id = storage.login(newPlayer("s")).player.id;
    }
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With its own read end closed, the child's write fails once the parent is gone, so the
        // loop cannot outlive the test run.
        close(pipeFds[0]);
        SqliteStorage storage(file);
        for (;;) {
            storage.draw(id, kThame, 30, {}, tenForOne);
            const char committed = 1;
            // The byte goes out only after draw has returned, so each byte the parent reads stands
            // for one finished call.
            if (write(pipeFds[1], &committed, 1) != 1) _exit(1);
        }
    }
    // The parent must drop its write end, or the draining loop below would never reach end of file
    // and would block.
    close(pipeFds[1]);
    int seen = 0;
    char byte = 0;
    while (seen < 200 && read(pipeFds[0], &byte, 1) == 1)
        ++seen;
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped no more bytes can arrive, so the drain that follows gives a final
    // count.
    waitpid(child, &status, 0);
    // Commits reported after the count above may be in the pipe still: count them too.
    while (read(pipeFds[0], &byte, 1) == 1)
        ++seen;
    close(pipeFds[0]);
    // Confirms that a signal ended the child, not its own _exit(1) after a failed write.
    ASSERT_TRUE(WIFSIGNALED(status));

    SqliteStorage reopened(file);
    SqliteConnection raw(file);
    auto draws = raw.query(
        "SELECT COUNT(*), COALESCE(SUM(card_count), 0), COALESCE(SUM(cost), 0) FROM draws");
    ASSERT_TRUE(draws.step());
    const std::int64_t drawCount = draws.integer(0);
    const std::int64_t cardsDrawn = draws.integer(1);
    const std::int64_t spent = draws.integer(2);
    // A draw commits before its byte is written, so with 200 bytes seen the table may hold 200 or
    // 201 draws.
    EXPECT_GE(drawCount, seen);
    EXPECT_LE(drawCount, seen + 1);  // at most the one that committed as the child died

    auto owned = raw.query("SELECT COALESCE(SUM(count), 0) FROM cards");
    ASSERT_TRUE(owned.step());
    EXPECT_EQ(owned.integer(0), cardsDrawn);
    const auto collection = reopened.collection(id, {kThame}, 30);
    EXPECT_EQ(collection[0].drawCount, cardsDrawn);
    // For example, 201 draws must give 2010 cards and leave 1000000 - 201 = 999799 coins.
    EXPECT_EQ(cardsDrawn, drawCount * 10);
    EXPECT_EQ(reopened.player(id)->coins.coin, kStartCoins - spent);
}

}  // namespace
}  // namespace pallix::server

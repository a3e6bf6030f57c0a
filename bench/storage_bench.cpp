// The server's draw transaction, the part every draw holds the write lock for, against the
// smallest durable write beneath it: one UPDATE of the player's row in its own transaction,
// on the same database file, connection settings and players.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ratio_report.h"
#include "platform/engine/testing/temp_dir.h"
#include "server/sqlite_connection.h"
#include "server/sqlite_storage.h"

namespace {

using namespace pallix::server;

constexpr int kPlayers = 32;
constexpr int kCards = 30;
constexpr std::int64_t kCoins = 1'000'000'000;
const std::string kThame = "0123456789ABCDEF0123456789ABCDEF";

struct Database {
    platform::testing::TempDir dir{"pallix-storage-bench"};
    SqliteStorage storage{dir.path() / "pallix.db"};
    std::vector<std::int64_t> players;

    Database() {
        for (int i = 0; i < kPlayers; ++i) {
            LoginRequestData login;
            login.newSessionHash = "session-" + std::to_string(i);
            login.sessionExpires = 2'000'000'000;
            login.now = 1'800'000'000;
            login.initialCoin = kCoins;
            players.push_back(storage.login(login).player.id);
        }
    }
};

Database& database() {
    static Database db;
    return db;
}

// With a call key the answer is kept in the same transaction, as the app's draws do.
void Draw(benchmark::State& state, bool keyed) {
    Database& db = database();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> card(1, kCards);
    std::size_t next = 0;
    std::int64_t calls = 0;
    for (auto _ : state) {
        const std::int64_t player = db.players[next++ % db.players.size()];
        CallKey call;
        if (keyed) {
            call.key = "bench-" + std::to_string(++calls);
            call.request = kThame + "/1";
            call.now = 1'800'000'000 + calls / 1000;
            call.keptUntil = call.now + 600;
        }
        auto outcome = db.storage.draw(player, kThame, kCards, call, [&](const DrawState& s) {
            DrawChange change;
            change.coins = CoinState{s.player.coins.coin - 10, s.player.coins.lastUpdate};
            change.cost = 10;
            change.drawnAt = s.player.coins.lastUpdate;
            for (int i = 0; i < 10; ++i)
                change.orderNos.push_back(card(random));
            // About the size of a ten-card answer.
            if (keyed) change.answer = std::string(420, 'x');
            return DrawDecision(change);
        });
        benchmark::DoNotOptimize(outcome);
    }
}

void OneUpdateCommitted(benchmark::State& state) {
    Database& db = database();
    SqliteConnection connection(db.dir.path() / "pallix.db");
    std::size_t next = 0;
    for (auto _ : state) {
        WriteTransaction tx(connection);
        auto update = connection.query("UPDATE players SET coin = coin - 10 WHERE id = ?1");
        update.bind(1, db.players[next++ % db.players.size()]).run();
        tx.commit();
    }
}

BENCHMARK_CAPTURE(Draw, plain, false);
BENCHMARK_CAPTURE(Draw, keyed, true);
BENCHMARK(OneUpdateCommitted);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"draw transaction (10 cards)", "Draw/plain", "OneUpdateCommitted"},
         {"draw with a call key kept", "Draw/keyed", "Draw/plain"}});
}

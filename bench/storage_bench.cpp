// The server's draw transaction, the part every draw holds the write lock for, against the
// smallest durable write beneath it: one UPDATE of the player's row in its own transaction,
// on the same database file, connection settings and players.
//
// Then sixteen threads drawing at once, as a busy server's do, on each store: SQLite as it
// was (synchronous=NORMAL: a power cut may take back answered draws), durable with a flush per
// draw, durable with grouped commits (what the server runs), and PostgreSQL with fsync on.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ratio_report.h"
#include "platform/engine/testing/temp_dir.h"
#include "server/pg_storage.h"
#include "server/sqlite_connection.h"
#include "server/sqlite_storage.h"
#include "server/test_postgres.h"

namespace {

using namespace pallix::server;

constexpr int kPlayers = 32;
constexpr int kCards = 30;
constexpr std::int64_t kCoins = 1'000'000'000;
const std::string kThame = "0123456789ABCDEF0123456789ABCDEF";

constexpr int kThreads = 16;

std::vector<std::int64_t> makePlayers(Storage& storage) {
    std::vector<std::int64_t> players;
    for (int i = 0; i < kPlayers; ++i) {
        LoginRequestData login;
        login.newSessionHash = "session-" + std::to_string(i);
        login.sessionExpires = 2'000'000'000;
        login.now = 1'800'000'000;
        login.initialCoin = kCoins;
        players.push_back(storage.login(login).player.id);
    }
    return players;
}

struct Database {
    platform::testing::TempDir dir{"pallix-storage-bench"};
    SqliteStorage storage{dir.path() / "pallix.db"};
    std::vector<std::int64_t> players = makePlayers(storage);
};

Database& database() {
    static Database db;
    return db;
}

DrawDecision tenCards(const DrawState& s, std::mt19937& random) {
    std::uniform_int_distribution<int> card(1, kCards);
    DrawChange change;
    change.coins = CoinState{s.player.coins.coin - 10, s.player.coins.lastUpdate};
    change.cost = 10;
    change.drawnAt = s.player.coins.lastUpdate;
    for (int i = 0; i < 10; ++i)
        change.orderNos.push_back(card(random));
    return change;
}

// With a call key the answer is kept in the same transaction, as the app's draws do.
void Draw(benchmark::State& state, bool keyed) {
    Database& db = database();
    std::mt19937 random(7);
    std::size_t next = 0;
    // Across the runs of the benchmark too: a key used before would be answered as a repeat.
    static std::int64_t calls = 0;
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
            DrawDecision decision = tenCards(s, random);
            // About the size of a ten-card answer.
            if (keyed) std::get<DrawChange>(decision).answer = std::string(420, 'x');
            return decision;
        });
        benchmark::DoNotOptimize(outcome);
    }
}

void OneUpdateCommitted(benchmark::State& state) {
    Database& db = database();
    SqliteConnection connection(db.dir.path() / "pallix.db");
    connection.execute("PRAGMA synchronous=FULL");  // as the store's writer
    std::size_t next = 0;
    for (auto _ : state) {
        WriteTransaction tx(connection);
        auto update = connection.query("UPDATE players SET coin = coin - 10 WHERE id = ?1");
        update.bind(1, db.players[next++ % db.players.size()]).run();
        tx.commit();
    }
}

enum class Store { SqliteNormal, SqliteFullAlone, SqliteFullGrouped, Postgresql };

struct SharedStore {
    platform::testing::TempDir dir{"pallix-storage-bench"};
    std::unique_ptr<pallix::server::testing::PostgresCluster> cluster;
    std::unique_ptr<pallix::server::testing::PostgresDatabase> database;
    std::unique_ptr<Storage> storage;
    std::vector<std::int64_t> players;

    explicit SharedStore(Store kind) {
        if (kind == Store::Postgresql) {
            pallix::server::testing::PostgresCluster::Settings settings;
            settings.fsync = true;  // a commit is on disk, as in production
            cluster = pallix::server::testing::PostgresCluster::create(settings);
            database = std::make_unique<pallix::server::testing::PostgresDatabase>(*cluster);
            storage = std::make_unique<PgStorage>(database->url(), kThreads);
        } else {
            SqliteSettings settings;
            settings.durable = kind != Store::SqliteNormal;
            settings.groupCommit = kind == Store::SqliteFullGrouped;
            storage = std::make_unique<SqliteStorage>(dir.path() / "pallix.db", settings);
        }
        players = makePlayers(*storage);
    }
};

SharedStore& sharedStore(Store kind) {
    static std::mutex mutex;
    static std::map<Store, std::unique_ptr<SharedStore>> stores;
    const std::lock_guard lock(mutex);
    auto& store = stores[kind];
    if (!store) store = std::make_unique<SharedStore>(kind);
    return *store;
}

// Each thread draws for players of its own, with a call key, as the server's threads do.
void ConcurrentDraws(benchmark::State& state, Store kind) {
    SharedStore& store = sharedStore(kind);
    std::mt19937 random(static_cast<unsigned>(state.thread_index()));
    const auto thread = static_cast<std::size_t>(state.thread_index());
    // Keys never repeat, across the runs of the benchmark too: a repeat is answered, not drawn.
    static std::atomic<std::int64_t> keys{0};
    std::int64_t calls = 0;
    for (auto _ : state) {
        const std::int64_t player = store.players[(thread + kThreads * (calls++ % 2)) % kPlayers];
        CallKey call;
        call.key = std::string("k").append(std::to_string(++keys));
        call.request = kThame + "/1";
        call.now = 1'800'000'000;
        call.keptUntil = call.now + 600;
        auto outcome = store.storage->draw(player, kThame, kCards, call,
                                           [&](const DrawState& s) { return tenCards(s, random); });
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["draws_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(ConcurrentDraws, sqlite_normal, Store::SqliteNormal)
    ->Threads(kThreads)
    ->UseRealTime();
BENCHMARK_CAPTURE(ConcurrentDraws, sqlite_full_alone, Store::SqliteFullAlone)
    ->Threads(kThreads)
    ->UseRealTime();
BENCHMARK_CAPTURE(ConcurrentDraws, sqlite_full_grouped, Store::SqliteFullGrouped)
    ->Threads(kThreads)
    ->UseRealTime();
BENCHMARK_CAPTURE(ConcurrentDraws, postgresql, Store::Postgresql)->Threads(kThreads)->UseRealTime();

BENCHMARK_CAPTURE(Draw, plain, false);
BENCHMARK_CAPTURE(Draw, keyed, true);
BENCHMARK(OneUpdateCommitted);

}  // namespace

const std::string kConcurrent = "ConcurrentDraws/";
const std::string kAt16 = "/real_time/threads:16";

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"draw transaction (10 cards)", "Draw/plain", "OneUpdateCommitted"},
         {"draw with a call key kept", "Draw/keyed", "Draw/plain"},
         {"16 draws at once, durable, flush per draw", kConcurrent + "sqlite_full_alone" + kAt16,
          kConcurrent + "sqlite_normal" + kAt16},
         {"16 draws at once, durable, grouped commits", kConcurrent + "sqlite_full_grouped" + kAt16,
          kConcurrent + "sqlite_normal" + kAt16},
         {"16 draws at once, PostgreSQL", kConcurrent + "postgresql" + kAt16,
          kConcurrent + "sqlite_full_grouped" + kAt16}});
}

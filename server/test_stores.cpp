#include "server/test_stores.h"

#include "server/pg_connection.h"
#include "server/sqlite_connection.h"

namespace pallix::server::testing {

namespace {

constexpr const char* kTotals =
    "SELECT (SELECT COUNT(*) FROM draws), (SELECT COALESCE(SUM(card_count), 0) FROM draws), "
    "(SELECT COALESCE(SUM(cost), 0) FROM draws), (SELECT COALESCE(SUM(count), 0) FROM cards), "
    "(SELECT COALESCE(SUM(draw_count), 0) FROM thame_draws)";

// The tables that hold a player's rows; PostgreSQL keeps call answers in a table of its own.
constexpr const char* kRowsOfPlayerSqlite =
    "SELECT (SELECT COUNT(*) FROM players WHERE id = ?1) + "
    "(SELECT COUNT(*) FROM sessions WHERE player_id = ?1) + "
    "(SELECT COUNT(*) FROM cards WHERE player_id = ?1) + "
    "(SELECT COUNT(*) FROM thame_draws WHERE player_id = ?1) + "
    "(SELECT COUNT(*) FROM draws WHERE player_id = ?1) + "
    "(SELECT COUNT(*) FROM call_answers WHERE player_id = ?1)";
constexpr const char* kRowsOfPlayerPostgresql =
    "SELECT (SELECT COUNT(*) FROM players WHERE id = $1) + "
    "(SELECT COUNT(*) FROM sessions WHERE player_id = $1) + "
    "(SELECT COUNT(*) FROM cards WHERE player_id = $1) + "
    "(SELECT COUNT(*) FROM thame_draws WHERE player_id = $1) + "
    "(SELECT COUNT(*) FROM draws WHERE player_id = $1) + "
    "(SELECT COUNT(*) FROM call_answers WHERE player_id = $1)";

}  // namespace

TestStore::TestStore(StoreChoice::Kind kind, const std::filesystem::path& dataDir)
    : TestStore(kind, dataDir, testPostgres()) {}

TestStore::TestStore(StoreChoice::Kind kind, const std::filesystem::path& dataDir,
                     PostgresCluster& cluster)
    : kind_(kind) {
    if (kind == StoreChoice::Kind::Sqlite) {
        spec_ = "sqlite:" + (dataDir / "pallix.db").string();
    } else {
        database_ = std::make_unique<PostgresDatabase>(cluster);
        spec_ = database_->url();
    }
}

std::unique_ptr<Storage> TestStore::open() const {
    return openStore(parseStore(spec_, {})).storage;
}

StoreTotals TestStore::totals() const {
    StoreTotals t;
    const auto target = parseStore(spec_, {}).target;
    if (kind_ == StoreChoice::Kind::Sqlite) {
        SqliteConnection c(target);
        auto q = c.query(kTotals);
        if (q.step()) {
            t = {q.integer(0), q.integer(1), q.integer(2), q.integer(3), q.integer(4)};
        }
    } else {
        PgConnection c(target);
        const auto rows = c.query(kTotals);
        t = {rows.integer(0, 0), rows.integer(0, 1), rows.integer(0, 2), rows.integer(0, 3),
             rows.integer(0, 4)};
    }
    return t;
}

std::int64_t TestStore::rowsOfPlayer(std::int64_t playerId) const {
    const auto target = parseStore(spec_, {}).target;
    if (kind_ == StoreChoice::Kind::Sqlite) {
        SqliteConnection c(target);
        auto q = c.query(kRowsOfPlayerSqlite);
        q.bind(1, playerId);
        return q.step() ? q.integer(0) : -1;
    }
    PgConnection c(target);
    return c.query(kRowsOfPlayerPostgresql, {playerId}).integer(0, 0);
}

void TestStore::execute(const std::string& sql) const {
    const auto target = parseStore(spec_, {}).target;
    if (kind_ == StoreChoice::Kind::Sqlite) {
        SqliteConnection(target).execute(sql.c_str());
    } else {
        PgConnection(target).execute(sql.c_str());
    }
}

}  // namespace pallix::server::testing

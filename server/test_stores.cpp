#include "server/test_stores.h"

#include "server/pg_connection.h"
#include "server/sqlite_connection.h"

namespace pallix::server::testing {

namespace {

constexpr const char* kTotals =
    "SELECT (SELECT COUNT(*) FROM draws), (SELECT COALESCE(SUM(card_count), 0) FROM draws), "
    "(SELECT COALESCE(SUM(cost), 0) FROM draws), (SELECT COALESCE(SUM(count), 0) FROM cards), "
    "(SELECT COALESCE(SUM(draw_count), 0) FROM thame_draws)";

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

void TestStore::execute(const std::string& sql) const {
    const auto target = parseStore(spec_, {}).target;
    if (kind_ == StoreChoice::Kind::Sqlite) {
        SqliteConnection(target).execute(sql.c_str());
    } else {
        PgConnection(target).execute(sql.c_str());
    }
}

}  // namespace pallix::server::testing

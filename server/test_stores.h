#pragma once
// For tests: the table of stores every storage and server test runs against, a fresh empty
// store of each kind, and the totals of a store read straight from its tables.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "server/store_choice.h"
#include "server/test_postgres.h"

namespace pallix::server::testing {

inline const auto kStores =
    ::testing::Values(StoreChoice::Kind::Sqlite, StoreChoice::Kind::Postgresql);

}  // namespace pallix::server::testing

namespace pallix::server {
// How GoogleTest names a store in a test's parameters.
inline void PrintTo(StoreChoice::Kind kind, std::ostream* out) {
    *out << kindName(kind);
}
}  // namespace pallix::server

namespace pallix::server::testing {

inline std::string storeName(const ::testing::TestParamInfo<StoreChoice::Kind>& info) {
    return info.param == StoreChoice::Kind::Sqlite ? "Sqlite" : "Postgresql";
}

// What the draw log and the collections add up to.
struct StoreTotals {
    std::int64_t draws = 0;       // rows of the draw log
    std::int64_t cardsDrawn = 0;  // cards the log says were drawn
    std::int64_t spent = 0;       // coins the log says were spent
    std::int64_t cardsOwned = 0;  // copies in the collections
    std::int64_t drawCounts = 0;  // the themes' draw counts, summed
};

class TestStore {
  public:
    // SQLite: "pallix.db" in `dataDir`; PostgreSQL: a new database on the binary's cluster.
    TestStore(StoreChoice::Kind kind, const std::filesystem::path& dataDir);
    TestStore(StoreChoice::Kind kind, const std::filesystem::path& dataDir,
              PostgresCluster& cluster);

    // As given to --store.
    const std::string& spec() const { return spec_; }
    StoreChoice::Kind kind() const { return kind_; }
    std::unique_ptr<Storage> open() const;
    StoreTotals totals() const;
    // Rows of every table that belong to the player (the player's own row included).
    std::int64_t rowsOfPlayer(std::int64_t playerId) const;
    // Runs a statement straight on the store, outside the server (to age or break a schema).
    void execute(const std::string& sql) const;

  private:
    StoreChoice::Kind kind_;
    std::unique_ptr<PostgresDatabase> database_;
    std::string spec_;
};

}  // namespace pallix::server::testing

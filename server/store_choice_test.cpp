#include "server/store_choice.h"

#include <gtest/gtest.h>

#include "server/pg_connection.h"

namespace pallix::server {
namespace {

TEST(StoreChoice, NamesSqliteOrPostgresqlAndRefusesTheRest) {
    struct Case {
        std::string spec;
        bool accepted;
        StoreChoice::Kind kind;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"", true, StoreChoice::Kind::Sqlite, "/data/pallix.db"},
        {"sqlite:/elsewhere/game.db", true, StoreChoice::Kind::Sqlite, "/elsewhere/game.db"},
        {"postgresql://pallix@db:5432/pallix", true, StoreChoice::Kind::Postgresql,
         "postgresql://pallix@db:5432/pallix"},
        {"postgres:///pallix?host=/run/postgresql", true, StoreChoice::Kind::Postgresql,
         "postgres:///pallix?host=/run/postgresql"},
        {"sqlite:", false, {}, ""},
        {"mysql://db/pallix", false, {}, ""},
        {"host=db dbname=pallix", false, {}, ""},
    };
    for (const auto& c : cases) {
        if (!c.accepted) {
            EXPECT_THROW(parseStore(c.spec, "/data"), std::invalid_argument) << c.spec;
            continue;
        }
        const StoreChoice choice = parseStore(c.spec, "/data");
        EXPECT_EQ(choice.kind, c.kind) << c.spec;
        EXPECT_EQ(choice.target, c.target) << c.spec;
    }
}

// What an unreachable database says names where it was looked for, never the password.
TEST(StoreChoice, AnUnreachableDatabaseIsReportedWithoutItsPassword) {
    const auto choice =
        parseStore("postgresql://pallix:s3cret-word@127.0.0.1:1/pallix?connect_timeout=5", "/data");
    try {
        openStore(choice);
        FAIL() << "connected to port 1";
    } catch (const PgError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("cannot connect to PostgreSQL"), std::string::npos) << what;
        EXPECT_EQ(what.find("s3cret-word"), std::string::npos) << what;
        EXPECT_TRUE(e.connectionLost());
    }
}

}  // namespace
}  // namespace pallix::server

#pragma once
// The SQLite store: one database file in WAL mode. Writes go through one connection (its page
// cache stays warm, and no writer of this process sleeps in SQLite's busy handler), committed
// in groups and durably: a draw is answered only once the log holding it is flushed to disk
// (it survives a power cut), concurrent draws share one flush, and the next group's
// statements run during the flush; reads take connections from a small pool and run beside
// them. The schema is created and migrated on open (PRAGMA user_version). A checkpointer
// thread keeps the log short.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "server/connection_pool.h"
#include "server/group_commit.h"
#include "server/sqlite_connection.h"
#include "server/storage.h"
#include "server/wal_checkpointer.h"

namespace pallix::server {

class ConsoleStore;

// The switches after `change`, made in the write transaction the caller holds on `c`.
OperatorSwitches changeSwitchesIn(SqliteConnection& c, const SwitchChange& change);

struct SqliteSettings {
    std::size_t maxConnections = 16;  // for reads
    // False: synchronous=NORMAL, which keeps commits across a killed process but may lose the
    // last ones to a power cut (for measuring what durability costs).
    bool durable = true;
    // False: each write commits alone, flushing in its commit (synchronous=FULL) when durable.
    bool groupCommit = true;
    // AsItIs: the file must exist and hold this server's schema (SqliteError otherwise).
    SchemaUse schema = SchemaUse::Upgrade;
};

class SqliteStorage final : public Storage {
  public:
    static constexpr int kSchemaVersion = 8;

    explicit SqliteStorage(std::filesystem::path file, SqliteSettings settings = {});
    ~SqliteStorage() override;

    ConsoleStore& console() override;

    LoginOutcome login(const LoginRequestData& request) override;
    std::optional<std::int64_t> sessionPlayer(const std::string& sessionHash,
                                              std::int64_t now) override;
    std::optional<PlayerRecord> player(std::int64_t playerId) override;
    std::vector<ThameCollection> collection(std::int64_t playerId,
                                            const std::vector<std::string>& thameIds,
                                            int cardCount) override;
    std::optional<DrawOutcome> draw(
        std::int64_t playerId, const std::string& thameId, int cardCount, const CallKey& call,
        const std::function<DrawDecision(const DrawState&)>& decide) override;
    OperatorSwitches switches() override;
    OperatorSwitches changeSwitches(const SwitchChange& change) override;

    std::optional<ErasedPlayer> erasePlayer(std::int64_t playerId, std::int64_t now) override;
    bool isErasedSession(const std::string& sessionHash, std::int64_t now) override;

  private:
    void migrate(SqliteConnection& connection, SchemaUse use);

    std::filesystem::path file_;
    ConnectionPool<SqliteConnection> pool_;
    // Writers of this process queue here rather than in SQLite's busy handler, which backs
    // off by sleeping (up to 100 ms a try) and would set the tail latency under load.
    std::unique_ptr<SqliteConnection> writerConnection_;  // only through writes_
    std::unique_ptr<GroupCommit> writes_;
    std::unique_ptr<ConsoleStore> console_;
    std::atomic<std::uint64_t> keyedDraws_{0};       // paces the removal of expired kept answers
    std::unique_ptr<WalCheckpointer> checkpointer_;  // last: it goes first
};

}  // namespace pallix::server

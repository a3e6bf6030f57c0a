#pragma once
// The SQLite store: one database file in WAL mode. Writes go through one connection behind
// one lock (its page cache stays warm, and no writer sleeps in SQLite's busy handler); reads
// take connections from a small pool and run beside them. The schema is created and migrated
// on open (PRAGMA user_version). A checkpointer thread keeps the log short.

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/sqlite_connection.h"
#include "server/storage.h"
#include "server/wal_checkpointer.h"

namespace pallix::server {

class SqliteStorage final : public Storage {
  public:
    static constexpr int kSchemaVersion = 2;

    explicit SqliteStorage(std::filesystem::path file, std::size_t maxConnections = 16);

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

  private:
    class Lease;
    Lease acquire();
    void release(std::unique_ptr<SqliteConnection> connection);
    void migrate(SqliteConnection& connection);

    std::filesystem::path file_;
    std::size_t maxConnections_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
    std::size_t open_ = 0;
    // Writers of this process queue here rather than in SQLite's busy handler, which backs
    // off by sleeping (up to 100 ms a try) and would set the tail latency under load.
    std::mutex writer_;
    std::unique_ptr<SqliteConnection> writerConnection_;  // only under writer_
    std::unique_ptr<WalCheckpointer> checkpointer_;       // last: it goes first
};

}  // namespace pallix::server

#pragma once
// The PostgreSQL store, for several server processes (on one machine or many) against one
// database. Every change is one transaction that first locks the player's row (SELECT ... FOR
// UPDATE), so two draws of one player queue in the database whichever process they came to;
// a transaction that loses a race is run again, a bounded number of times. Connections come
// from a small pool; one the server dropped (a restart) is thrown away and a new one made on
// the next call. The schema is created and upgraded at start (table schema_version).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/connection_pool.h"
#include "server/pg_connection.h"
#include "server/storage.h"

namespace pallix::server {

// The switches after `change`, made in the read-write transaction the caller holds on `c`.
OperatorSwitches changeSwitchesIn(PgConnection& c, const SwitchChange& change);

class PgStorage final : public Storage {
  public:
    static constexpr int kSchemaVersion = 5;
    static constexpr int kAttempts = 8;

    // Connects and brings the schema to this server's version (AsItIs: finds it there); PgError
    // when the database cannot be reached or its schema is newer than this server's.
    explicit PgStorage(std::string connection, std::size_t maxConnections = 16,
                       SchemaUse schema = SchemaUse::Upgrade);
    ~PgStorage() override;

    ConsoleStore& console() override;
    // Runs `work` in one transaction, again when another transaction won the race, as every
    // call of the store does.
    void run(bool readOnly, const std::function<void(PgConnection&)>& work);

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

    // "database on host:port", without the password.
    const std::string& where() const { return where_; }

  private:
    // Runs `work` in a transaction opened with `begin` (none: a single statement), again when
    // another transaction won or the connection was cut off before the commit.
    template <class Work>
    auto transaction(const char* begin, Work&& work);
    void migrate(SchemaUse use);

    std::string connection_;
    ConnectionPool<PgConnection> pool_;
    std::string where_;
    std::atomic<std::uint64_t> keyedDraws_{0};  // paces the removal of expired kept answers
    std::unique_ptr<ConsoleStore> console_;
};

}  // namespace pallix::server

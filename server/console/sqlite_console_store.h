/*
 * Declares the SQLite side of the ConsoleStore interface: operators and their sessions, the audit
 * trail, player support, thame rules and host beats. The object keeps no records itself, only
 * references to a connection pool and a group-commit writer handed to it. Changes such as setLock
 * or setThameRules take their AuditEntry as an argument, so the caller must have it ready before
 * asking for the change.
 */
#pragma once
// The console's reads and changes on the SQLite store: changes through the store's one
// writer (grouped, durable commits), reads on its pool of connections.

#include "server/connection_pool.h"
#include "server/console/console_store.h"
#include "server/group_commit.h"
#include "server/sqlite_connection.h"

namespace pallix::server {

class SqliteConsoleStore final : public ConsoleStore {
  public:
    // Only binds the two references; no connection is taken and nothing is written here.
    SqliteConsoleStore(ConnectionPool<SqliteConnection>& reads, GroupCommit& writes)
        : reads_(reads), writes_(writes) {}

    std::int64_t operatorCount() override;
    bool addOperator(const OperatorRecord& record, const AuditEntry& audit) override;
    bool removeOperator(const std::string& name, const AuditEntry& audit) override;
    std::optional<OperatorRecord> findOperator(const std::string& name) override;
    std::vector<OperatorRecord> operators() override;
    void addOperatorSession(const std::string& hash, const std::string& operatorName,
                            const std::string& csrfToken, std::int64_t now,
                            std::int64_t expiresAt) override;
    std::optional<OperatorSession> operatorSession(const std::string& hash,
                                                   std::int64_t now) override;
    void endOperatorSession(const std::string& hash) override;
    void appendAudit(const AuditEntry& entry) override;
    OperatorSwitches changeSwitches(const SwitchChange& change, const AuditEntry& audit) override;
    std::vector<AuditEntry> audit(const std::string& target, int limit) override;
    std::optional<std::int64_t> playerByPlatformId(const std::string& platformId) override;
    std::optional<PlayerDetails> playerDetails(std::int64_t playerId, int drawLimit) override;
    ChangeResult grantCoins(const GrantRequest& request) override;
    ChangeResult setLock(std::int64_t playerId, const std::string& reason,
                         const AuditEntry& audit) override;
    void recordErasure(std::int64_t playerId, const AuditEntry& audit) override;
    std::vector<std::pair<std::string, std::string>> thameRules() override;
    void setThameRules(const std::string& thameId, const std::string& rules,
                       const AuditEntry& audit) override;
    // dayStart itself counts as part of the day: with a day starting at 1000, a draw at 999 is
    // left out and one at 1000 is in. Draws of erased players drop out of the count.
    StoreStats stats(std::int64_t dayStart) override;
    void beat(const HostBeat& beat, std::int64_t forgetBefore) override;
    std::vector<HostBeat> hosts() override;

  private:
    // Neither member is owned, so the pool and the writer must outlive this store.
    ConnectionPool<SqliteConnection>& reads_;
    GroupCommit& writes_;
};

}  // namespace pallix::server

#pragma once
// What the operator console reads from and changes in the store, beside the game's own calls:
// operators and their sessions, the audit log, a player's whole record, grants and locks, and
// the themes' draw rules. Every change is one transaction that writes its audit entry too, so
// that no action happens unrecorded. Safe to call from many threads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/coin_clock.h"
#include "server/console/operator_role.h"
#include "server/storage.h"

namespace pallix::server {

struct OperatorRecord {
    std::string name;
    OperatorRole role = OperatorRole::ReadOnly;
    std::string passwordHash;
    std::int64_t createdAt = 0;
};

struct OperatorSession {
    std::string operatorName;
    OperatorRole role = OperatorRole::ReadOnly;
    std::string csrfToken;
    std::int64_t expiresAt = 0;
};

// One line of the audit log. `target` names what was acted on ("player:12", "rules:Thame_01",
// "maintenance", "operator:kim"); `detail` says what changed, `reason` why (the operator's
// words). `requestKey` makes a repeated submit of one form a no-op.
struct AuditEntry {
    std::int64_t id = 0;
    std::int64_t at = 0;
    std::string operatorName;
    std::string action;
    std::string target;
    std::string detail;
    std::string reason;
    std::string requestKey;  // "" for none
};

struct DrawLogEntry {
    std::int64_t id = 0;
    std::int64_t drawnAt = 0;
    std::string thameId;
    int kind = 0;            // the draw type: one 0, ten 1, free ten 2
    std::vector<int> cards;  // order numbers, 1-based
    std::int64_t coinBefore = 0;
    std::int64_t coinAfter = 0;
    std::int64_t cost = 0;
    std::string callKey;  // "" when the call had none
};

struct PlayerSessionInfo {
    std::int64_t createdAt = 0;
    std::int64_t expiresAt = 0;
};

struct PlayerDetails {
    PlayerRecord player;
    std::int64_t createdAt = 0;
    std::string lockReason;  // "" when not locked
    std::int64_t freeTenDay = 0;
    int freeTenUsed = 0;
    std::vector<DrawLogEntry> draws;  // newest first
    std::vector<PlayerSessionInfo> sessions;
};

enum class ChangeResult {
    Done,
    Repeated,  // the request key was used before: nothing changed now
    NoPlayer,
    NotEnoughCoin,  // a take-back larger than the coins the player has
};

struct GrantRequest {
    std::int64_t playerId = 0;
    std::int64_t coins = 0;  // negative takes coins back
    std::int64_t now = 0;
    CoinRules rules;
    AuditEntry audit;  // detail filled in by the store (coins before and after)
};

struct StoreStats {
    std::int64_t players = 0;
    std::int64_t drawsToday = 0;
    std::int64_t playersActiveToday = 0;  // signed in or drew since the day began
};

// What one server process last told the store of itself: its calls by endpoint over the last
// minutes (JSON, as CallHistory writes it) and when it last did so.
struct HostBeat {
    std::string host;  // "hostname/pid"
    std::int64_t startedAt = 0;
    std::int64_t beatAt = 0;
    std::string calls;
};

class ConsoleStore {
  public:
    virtual ~ConsoleStore() = default;

    virtual std::int64_t operatorCount() = 0;
    // False when the name is taken.
    virtual bool addOperator(const OperatorRecord& record, const AuditEntry& audit) = 0;
    // False when there is no such operator. Its sessions end with it.
    virtual bool removeOperator(const std::string& name, const AuditEntry& audit) = 0;
    virtual std::optional<OperatorRecord> findOperator(const std::string& name) = 0;
    virtual std::vector<OperatorRecord> operators() = 0;

    // `hash`: the session id's SHA-256; the id itself is never stored.
    virtual void addOperatorSession(const std::string& hash, const std::string& operatorName,
                                    const std::string& csrfToken, std::int64_t now,
                                    std::int64_t expiresAt) = 0;
    // The operator of an unexpired session, with the role the operator has now.
    virtual std::optional<OperatorSession> operatorSession(const std::string& hash,
                                                           std::int64_t now) = 0;
    virtual void endOperatorSession(const std::string& hash) = 0;

    // An action that changes nothing else in the store (a sign-in, an export), recorded.
    virtual void appendAudit(const AuditEntry& entry) = 0;
    // The switches after `change`, made with its audit entry in one transaction.
    virtual OperatorSwitches changeSwitches(const SwitchChange& change,
                                            const AuditEntry& audit) = 0;
    // Newest first; `target` "" for all.
    virtual std::vector<AuditEntry> audit(const std::string& target, int limit) = 0;

    virtual std::optional<std::int64_t> playerByPlatformId(const std::string& platformId) = 0;
    virtual std::optional<PlayerDetails> playerDetails(std::int64_t playerId, int drawLimit) = 0;

    virtual ChangeResult grantCoins(const GrantRequest& request) = 0;
    // `reason` "" unlocks.
    virtual ChangeResult setLock(std::int64_t playerId, const std::string& reason,
                                 const AuditEntry& audit) = 0;

    // After the player's erasure: the earlier entries about the player keep only who did what
    // when (their details and reasons may speak of the player), and `audit` records it.
    virtual void recordErasure(std::int64_t playerId, const AuditEntry& audit) = 0;

    // The themes' draw-rule overrides (a JSON object each), by theme storage name.
    virtual std::vector<std::pair<std::string, std::string>> thameRules() = 0;
    // `rules` "" removes the theme's overrides.
    virtual void setThameRules(const std::string& thameId, const std::string& rules,
                               const AuditEntry& audit) = 0;

    virtual StoreStats stats(std::int64_t dayStart) = 0;

    // Replaces the host's row; rows not renewed since `forgetBefore` go.
    virtual void beat(const HostBeat& beat, std::int64_t forgetBefore) = 0;
    virtual std::vector<HostBeat> hosts() = 0;
};

}  // namespace pallix::server

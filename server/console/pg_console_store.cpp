/*
 * Keeps the console's data in PostgreSQL: operators and their sessions, the audit log, player
 * records, thame rules and host beats. Each method hands store_.run a body that does its queries
 * on the connection it is given and leaves the result in a local variable outside; the first
 * argument is true where the body only reads and false where it writes. Changes that carry an
 * audit entry write it in the same body as the change, and skip it when nothing was changed.
 * Grants and locks also look for their request key in the audit log first, so that log doubles as
 * the record of submits already done.
 */
#include "server/console/pg_console_store.h"

#include "server/console/audit_text.h"
#include "server/console/coin_grant.h"
#include "server/console/console_rows.h"
#include "server/pg_storage.h"

namespace pallix::server {

namespace {

// Used for the request key of an audit entry and for a player's lock reason: in both columns
// "none" is NULL, not an empty string.
PgValue textOrNull(const std::string& text) {
    return text.empty() ? PgValue(std::nullopt) : PgValue(text);
}

// Works on the caller's connection, inside the caller's body, so that the entry goes the same way
// as the change it describes.
void insertAudit(PgConnection& c, const AuditEntry& e) {
    c.query(
        "INSERT INTO audit_log(at, operator, action, target, detail, reason, request_key) "
        "VALUES($1, $2, $3, $4, $5, $6, $7)",
        {e.at, e.operatorName, e.action, e.target, e.detail, e.reason, textOrNull(e.requestKey)});
}

bool seenKey(PgConnection& c, const std::string& key) {
    // An empty key never counts as seen, so changes without a key are not taken for repeats of
    // each other.
    if (key.empty()) return false;
    return c.query("SELECT 1 FROM audit_log WHERE request_key = $1", {key}).size() > 0;
}

}  // namespace

std::int64_t PgConsoleStore::operatorCount() {
    std::int64_t count = 0;
    store_.run(true, [&](PgConnection& c) {
        count = c.query("SELECT COUNT(*) FROM operators").integer(0, 0);
    });
    return count;
}

bool PgConsoleStore::addOperator(const OperatorRecord& r, const AuditEntry& audit) {
    bool added = false;
    store_.run(false, [&](PgConnection& c) {
        // A taken name inserts nothing and returns no row, so the row count alone tells whether
        // the operator was added. There is no gap between looking and inserting in which a second
        // add of the same name could slip in.
        added = c.query(
                     "INSERT INTO operators(name, role, password_hash, created_at) "
                     "VALUES($1, $2, $3, $4) ON CONFLICT(name) DO NOTHING RETURNING name",
                     {r.name, std::string(roleName(r.role)), r.passwordHash, r.createdAt})
                    .size() > 0;
        // A refused name leaves no audit entry.
        if (added) insertAudit(c, audit);
    });
    return added;
}

bool PgConsoleStore::removeOperator(const std::string& name, const AuditEntry& audit) {
    bool removed = false;
    store_.run(false, [&](PgConnection& c) {
        // operatorSession joins on the name alone, so a session left behind could come to life
        // again with a later operator of the same name. This runs even when no such operator
        // exists.
        c.query("DELETE FROM operator_sessions WHERE operator = $1", {name});
        removed =
            c.query("DELETE FROM operators WHERE name = $1 RETURNING name", {name}).size() > 0;
        if (removed) insertAudit(c, audit);
    });
    return removed;
}

std::optional<OperatorRecord> PgConsoleStore::findOperator(const std::string& name) {
    std::optional<OperatorRecord> found;
    store_.run(true, [&](PgConnection& c) {
        const auto rows = c.query(
            "SELECT name, role, password_hash, created_at FROM operators WHERE name = $1", {name});
        if (rows.size() > 0) found = operatorFrom(PgRow(rows, 0));
    });
    return found;
}

std::vector<OperatorRecord> PgConsoleStore::operators() {
    std::vector<OperatorRecord> list;
    store_.run(true, [&](PgConnection& c) {
        // Emptied inside the body, so that a body run a second time would not list each row twice.
        // The other list readers do the same.
        list.clear();
        const auto rows =
            c.query("SELECT name, role, password_hash, created_at FROM operators ORDER BY name");
        for (int i = 0; i < rows.size(); ++i)
            list.push_back(operatorFrom(PgRow(rows, i)));
    });
    return list;
}

void PgConsoleStore::addOperatorSession(const std::string& hash, const std::string& operatorName,
                                        const std::string& csrfToken, std::int64_t now,
                                        std::int64_t expiresAt) {
    store_.run(false, [&](PgConnection& c) {
        // Each new session sweeps out the expired ones of all operators. "At or before now" is the
        // exact opposite of the "after now" in operatorSession, so no session that still works is
        // deleted.
        c.query("DELETE FROM operator_sessions WHERE expires_at <= $1", {now});
        c.query(
            "INSERT INTO operator_sessions(hash, operator, csrf, created_at, expires_at) "
            "VALUES($1, $2, $3, $4, $5)",
            {hash, operatorName, csrfToken, now, expiresAt});
    });
}

std::optional<OperatorSession> PgConsoleStore::operatorSession(const std::string& hash,
                                                               std::int64_t now) {
    std::optional<OperatorSession> found;
    store_.run(true, [&](PgConnection& c) {
        // The role is read from the operator's row at each lookup and not kept with the session,
        // so a changed role counts from the next request. The inner join also finds nothing for a
        // session whose operator is gone.
        const auto rows = c.query(
            "SELECT s.operator, o.role, s.csrf, s.expires_at FROM operator_sessions s "
            "JOIN operators o ON o.name = s.operator WHERE s.hash = $1 AND s.expires_at > $2",
            {hash, now});
        if (rows.size() > 0) found = operatorSessionFrom(PgRow(rows, 0));
    });
    return found;
}

void PgConsoleStore::endOperatorSession(const std::string& hash) {
    store_.run(false, [&](PgConnection& c) {
        c.query("DELETE FROM operator_sessions WHERE hash = $1", {hash});
    });
}

void PgConsoleStore::appendAudit(const AuditEntry& entry) {
    store_.run(false, [&](PgConnection& c) { insertAudit(c, entry); });
}

OperatorSwitches PgConsoleStore::changeSwitches(const SwitchChange& change,
                                                const AuditEntry& audit) {
    OperatorSwitches after;
    store_.run(false, [&](PgConnection& c) {
        after = changeSwitchesIn(c, change);
        insertAudit(c, audit);
    });
    return after;
}

std::vector<AuditEntry> PgConsoleStore::audit(const std::string& target, int limit) {
    std::vector<AuditEntry> list;
    store_.run(true, [&](PgConnection& c) {
        list.clear();
        // An empty target matches every entry. Newest first by id, cut off at `limit`; the request
        // key is not read back.
        const auto rows = c.query(
            "SELECT id, at, operator, action, target, detail, reason FROM audit_log "
            "WHERE $1 = '' OR target = $1 ORDER BY id DESC LIMIT $2",
            {target, limit});
        for (int i = 0; i < rows.size(); ++i)
            list.push_back(auditEntryFrom(PgRow(rows, i)));
    });
    return list;
}

std::optional<std::int64_t> PgConsoleStore::playerByPlatformId(const std::string& platformId) {
    std::optional<std::int64_t> id;
    // An empty id means no linked account, so it must not be searched for as if it were one.
    if (platformId.empty()) return id;
    store_.run(true, [&](PgConnection& c) {
        const auto rows =
            c.query("SELECT id FROM players WHERE social_platform_id = $1", {platformId});
        if (rows.size() > 0) id = rows.integer(0, 0);
    });
    return id;
}

std::optional<PlayerDetails> PgConsoleStore::playerDetails(std::int64_t playerId, int drawLimit) {
    std::optional<PlayerDetails> found;
    store_.run(true, [&](PgConnection& c) {
        // A body run again must not return what an earlier run had found, should the player be
        // missing this time.
        found.reset();
        const auto rows = c.query(
            "SELECT id, coin, coin_last_update, social_platform_id, locked_reason, created_at, "
            "free_ten_day, free_ten_used FROM players WHERE id = $1",
            {playerId});
        if (rows.size() == 0) return;
        PlayerDetails d = playerDetailsFrom(PgRow(rows, 0));
        // Only the newest `drawLimit` draws; the sessions below have no limit.
        const auto draws = c.query(
            "SELECT id, drawn_at, thame_id, kind, cards, coin_before, coin_after, cost, call_key "
            "FROM draws WHERE player_id = $1 ORDER BY id DESC LIMIT $2",
            {playerId, drawLimit});
        for (int i = 0; i < draws.size(); ++i)
            d.draws.push_back(drawLogEntryFrom(PgRow(draws, i)));
        const auto sessions = c.query(
            "SELECT created_at, expires_at FROM sessions WHERE player_id = $1 "
            "ORDER BY created_at DESC",
            {playerId});
        for (int i = 0; i < sessions.size(); ++i)
            d.sessions.push_back(playerSessionFrom(PgRow(sessions, i)));
        // Handed over only after all three reads, so a failure in between leaves no half-filled
        // record.
        found = std::move(d);
    });
    return found;
}

// Changes a player's coins once per request key. The steps are: lock the player's row, look for
// the key, let grantedCoins work out the new state, then write it together with its audit entry.
// Each early return comes before the first write, so a refused grant leaves neither new coins nor
// an entry.
ChangeResult PgConsoleStore::grantCoins(const GrantRequest& r) {
    ChangeResult result = ChangeResult::Done;
    store_.run(false, [&](PgConnection& c) {
        // The player's row first, as a draw takes it: a grant and a draw queue, never interleave.
        const auto rows = c.query(
            "SELECT coin, coin_last_update FROM players WHERE id = $1 FOR UPDATE", {r.playerId});
        if (rows.size() == 0) {
            result = ChangeResult::NoPlayer;
            return;
        }
        // Looked up with the row locked: of two submits with one key for the same player, the
        // second waits above until the first is through, and only then looks. Asked before the
        // lock, both could find the key unused and both would pay out.
        if (seenKey(c, r.audit.requestKey)) {
            result = ChangeResult::Repeated;
            return;
        }
        // Starts from the stored pair of coins and update time, which belong together: both are
        // read here and both are written below.
        const auto granted = grantedCoins({rows.integer(0, 0), rows.integer(0, 1)}, r);
        if (!granted) {
            result = ChangeResult::NotEnoughCoin;
            return;
        }
        c.query("UPDATE players SET coin = $1, coin_last_update = $2 WHERE id = $3",
                {granted->coins.coin, granted->coins.lastUpdate, r.playerId});
        // The entry grantedCoins gives back, not the one in the request.
        insertAudit(c, granted->audit);
        result = ChangeResult::Done;
    });
    return result;
}

// Sets the reason for a lock, or clears it to NULL when `reason` is empty. A key seen before is
// answered with Repeated before the player is even looked for.
ChangeResult PgConsoleStore::setLock(std::int64_t playerId, const std::string& reason,
                                     const AuditEntry& audit) {
    ChangeResult result = ChangeResult::Done;
    store_.run(false, [&](PgConnection& c) {
        // Set anew in each run of the body, because the path that succeeds assigns nothing.
        result = ChangeResult::Done;
        if (seenKey(c, audit.requestKey)) {
            result = ChangeResult::Repeated;
            return;
        }
        // RETURNING makes the update report whether the player exists, so no separate lookup is
        // needed; without a row nothing was changed and no entry is written.
        if (c.query("UPDATE players SET locked_reason = $1 WHERE id = $2 RETURNING id",
                    {textOrNull(reason), playerId})
                .size() == 0) {
            result = ChangeResult::NoPlayer;
            return;
        }
        insertAudit(c, audit);
    });
    return result;
}

void PgConsoleStore::recordErasure(std::int64_t playerId, const AuditEntry& audit) {
    store_.run(false, [&](PgConnection& c) {
        // Only the free texts of the player's entries are blanked. The rows stay, with their time,
        // operator and action, so the log keeps its count of what was done.
        c.query("UPDATE audit_log SET detail = '', reason = '' WHERE target = $1",
                {playerTarget(playerId)});
        // Must follow the update: an entry for the same target written before it would lose its
        // own detail and reason.
        insertAudit(c, audit);
    });
}

std::vector<std::pair<std::string, std::string>> PgConsoleStore::thameRules() {
    std::vector<std::pair<std::string, std::string>> list;
    store_.run(true, [&](PgConnection& c) {
        list.clear();
        const auto rows = c.query("SELECT thame_id, rules FROM thame_rules ORDER BY thame_id");
        for (int i = 0; i < rows.size(); ++i)
            list.emplace_back(rows.text(i, 0), rows.text(i, 1));
    });
    return list;
}

void PgConsoleStore::setThameRules(const std::string& thameId, const std::string& rules,
                                   const AuditEntry& audit) {
    store_.run(false, [&](PgConnection& c) {
        // Empty rules mean "none of its own": the row goes, and thameRules no longer lists the
        // thame. Deleting a row that is not there is no error, and the audit entry is written
        // either way.
        if (rules.empty()) {
            c.query("DELETE FROM thame_rules WHERE thame_id = $1", {thameId});
        } else {
            // One row per thame, replaced when it exists. Its update time is the audit entry's
            // time, so the two can be matched.
            c.query(
                "INSERT INTO thame_rules(thame_id, rules, updated_at) VALUES($1, $2, $3) "
                "ON CONFLICT(thame_id) DO UPDATE SET rules = EXCLUDED.rules, "
                "updated_at = EXCLUDED.updated_at",
                {thameId, rules, audit.at});
        }
        insertAudit(c, audit);
    });
}

StoreStats PgConsoleStore::stats(std::int64_t dayStart) {
    StoreStats s;
    store_.run(true, [&](PgConnection& c) {
        // UNION drops duplicates, so the third number counts players and not events: one with two
        // sessions and five draws since `dayStart` counts once. A player who only drew, on a
        // session made earlier, is counted as well.
        const auto rows = c.query(
            "SELECT (SELECT COUNT(*) FROM players), "
            "(SELECT COUNT(*) FROM draws WHERE drawn_at >= $1), "
            "(SELECT COUNT(*) FROM (SELECT player_id FROM sessions WHERE created_at >= $1 "
            "UNION SELECT player_id FROM draws WHERE drawn_at >= $1) AS active)",
            {dayStart});
        // Filled by position: the order of the three subqueries must stay that of the fields in
        // StoreStats.
        s = {rows.integer(0, 0), rows.integer(0, 1), rows.integer(0, 2)};
    });
    return s;
}

void PgConsoleStore::beat(const HostBeat& b, std::int64_t forgetBefore) {
    store_.run(false, [&](PgConnection& c) {
        // Any host's beat clears away every host last heard of before `forgetBefore`; a beat at
        // exactly that time stays.
        c.query("DELETE FROM server_hosts WHERE beat_at < $1", {forgetBefore});
        // One row per host name. A restarted host takes over its old row with a new start time,
        // and `calls` is replaced, not added up.
        c.query(
            "INSERT INTO server_hosts(host, started_at, beat_at, calls) VALUES($1, $2, $3, $4) "
            "ON CONFLICT(host) DO UPDATE SET started_at = EXCLUDED.started_at, "
            "beat_at = EXCLUDED.beat_at, calls = EXCLUDED.calls",
            {b.host, b.startedAt, b.beatAt, b.calls});
    });
}

std::vector<HostBeat> PgConsoleStore::hosts() {
    std::vector<HostBeat> list;
    // Shows the rows as they are: a host that has stopped stays listed until a later beat removes
    // it.
    store_.run(true, [&](PgConnection& c) {
        list.clear();
        const auto rows =
            c.query("SELECT host, started_at, beat_at, calls FROM server_hosts ORDER BY host");
        for (int i = 0; i < rows.size(); ++i)
            list.push_back(hostBeatFrom(PgRow(rows, i)));
    });
    return list;
}

}  // namespace pallix::server

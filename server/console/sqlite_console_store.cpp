/*
 * Keeps the console's data in SQLite: operators and their sessions, the audit log, player records,
 * thame rules and host beats. Reads borrow a connection from reads_ and step through their rows
 * while they hold it; changes go through writes_.run, which gives the body its connection. Changes
 * that carry an audit entry write it in the same body, after the change has taken hold, and a body
 * that returns early has written nothing. Statement parameters count from 1 and result columns
 * from 0.
 */
#include "server/console/sqlite_console_store.h"

#include "server/console/audit_text.h"
#include "server/console/coin_grant.h"
#include "server/console/console_rows.h"
#include "server/sqlite_storage.h"

namespace pallix::server {

namespace {

void insertAudit(SqliteConnection& c, const AuditEntry& e) {
    auto q = c.query(
        "INSERT INTO audit_log(at, operator, action, target, detail, reason, request_key) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    q.bind(1, e.at).bind(2, e.operatorName).bind(3, e.action).bind(4, e.target);
    q.bind(5, e.detail).bind(6, e.reason);
    // "No key" is stored as NULL, not as an empty string.
    if (e.requestKey.empty()) {
        q.bindNull(7);
    } else {
        q.bind(7, e.requestKey);
    }
    q.run();
}

// True when a change with this key was recorded already.
bool seenKey(SqliteConnection& c, const std::string& key) {
    // Changes without a key are never repeats of one another.
    if (key.empty()) return false;
    auto q = c.query("SELECT 1 FROM audit_log WHERE request_key = ?1");
    q.bind(1, key);
    return q.step();
}

// The smallest id from which every draw was made at `since` or later (one past the last draw
// when none was). Draws are logged in the order they were made, one writer at a time on one
// machine's clock, so a binary search of the ids finds it: an index by time would cost every
// draw one more page to write.
std::int64_t firstDrawSince(SqliteConnection& c, std::int64_t since) {
    std::int64_t low = 1, high = 1;
    {
        // For an empty table this gives 1 and 1, so the search below does not run and the result
        // is 1.
        auto bounds = c.query("SELECT COALESCE(MIN(id), 1), COALESCE(MAX(id), 0) + 1 FROM draws");
        if (bounds.step()) {
            low = bounds.integer(0);
            high = bounds.integer(1);
        }
    }
    while (low < high) {
        // Keeps to this rule: every draw below `low` is too early, every draw from `high` on is
        // late enough. Take ids 1, 2, 5, 6 drawn at 10, 20, 30, 40 and `since` 30. The search
        // starts with 1 and 7; mid 4 finds id 5, so high is 4; mid 2 is too early, so low is 3;
        // mid 3 finds id 5 again, so high is 3. The result 3 selects draws 5 and 6.
        const std::int64_t mid = low + (high - low) / 2;
        // Takes the next draw that exists, since the ids may have gaps and `mid` itself may be
        // missing.
        auto at = c.query("SELECT drawn_at FROM draws WHERE id >= ?1 ORDER BY id LIMIT 1");
        at.bind(1, mid);
        if (!at.step() || at.integer(0) >= since) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

}  // namespace

std::int64_t SqliteConsoleStore::operatorCount() {
    // Declared before the query, here and in the other reads: locals are destroyed in reverse
    // order, so the statement is gone before the lease on its connection ends.
    auto lease = reads_.acquire();
    auto q = (*lease).query("SELECT COUNT(*) FROM operators");
    return q.step() ? q.integer(0) : 0;
}

bool SqliteConsoleStore::addOperator(const OperatorRecord& r, const AuditEntry& audit) {
    bool added = false;
    writes_.run([&](SqliteConnection& c) {
        // Looking first and inserting after is sound only because both happen in one turn of the
        // single writer; no other add can come in between.
        auto taken = c.query("SELECT 1 FROM operators WHERE name = ?1");
        taken.bind(1, r.name);
        if (taken.step()) return;
        auto q = c.query(
            "INSERT INTO operators(name, role, password_hash, created_at) VALUES(?1, ?2, ?3, ?4)");
        q.bind(1, r.name).bind(2, roleName(r.role)).bind(3, r.passwordHash).bind(4, r.createdAt);
        q.run();
        insertAudit(c, audit);
        // Set last, so it is true only once both the operator and the audit entry have been
        // written.
        added = true;
    });
    return added;
}

bool SqliteConsoleStore::removeOperator(const std::string& name, const AuditEntry& audit) {
    bool removed = false;
    writes_.run([&](SqliteConnection& c) {
        // Sessions are tied to an operator by name only. Left in place, they could work again for
        // a new operator who is given the same name.
        auto sessions = c.query("DELETE FROM operator_sessions WHERE operator = ?1");
        sessions.bind(1, name).run();
        auto q = c.query("DELETE FROM operators WHERE name = ?1 RETURNING name");
        q.bind(1, name);
        // SQLite carries out the whole DELETE in the first step of a statement with RETURNING, so
        // this one step both removes the row and tells whether there was one.
        removed = q.step();
        if (removed) insertAudit(c, audit);
    });
    return removed;
}

std::optional<OperatorRecord> SqliteConsoleStore::findOperator(const std::string& name) {
    auto lease = reads_.acquire();
    auto q = (*lease).query(
        "SELECT name, role, password_hash, created_at FROM operators WHERE name = ?1");
    q.bind(1, name);
    if (!q.step()) return std::nullopt;
    // Has to be read before the next step, while `q` still stands on the row.
    return operatorFrom(q);
}

std::vector<OperatorRecord> SqliteConsoleStore::operators() {
    auto lease = reads_.acquire();
    auto q =
        (*lease).query("SELECT name, role, password_hash, created_at FROM operators ORDER BY name");
    std::vector<OperatorRecord> list;
    while (q.step())
        list.push_back(operatorFrom(q));
    return list;
}

void SqliteConsoleStore::addOperatorSession(const std::string& hash,
                                            const std::string& operatorName,
                                            const std::string& csrfToken, std::int64_t now,
                                            std::int64_t expiresAt) {
    writes_.run([&](SqliteConnection& c) {
        // The table is tidied whenever a session is added. A session that ends exactly at `now`
        // goes too, which agrees with operatorSession, where it no longer counts.
        auto old = c.query("DELETE FROM operator_sessions WHERE expires_at <= ?1");
        old.bind(1, now).run();
        auto q = c.query(
            "INSERT INTO operator_sessions(hash, operator, csrf, created_at, expires_at) "
            "VALUES(?1, ?2, ?3, ?4, ?5)");
        q.bind(1, hash).bind(2, operatorName).bind(3, csrfToken).bind(4, now).bind(5, expiresAt);
        q.run();
    });
}

std::optional<OperatorSession> SqliteConsoleStore::operatorSession(const std::string& hash,
                                                                   std::int64_t now) {
    auto lease = reads_.acquire();
    // Joins the operator's row for the role as it is now, so a role changed after the sign-in
    // takes effect at the next lookup, and a session without an operator is not found.
    auto q = (*lease).query(
        "SELECT s.operator, o.role, s.csrf, s.expires_at FROM operator_sessions s "
        "JOIN operators o ON o.name = s.operator WHERE s.hash = ?1 AND s.expires_at > ?2");
    q.bind(1, hash).bind(2, now);
    if (!q.step()) return std::nullopt;
    return operatorSessionFrom(q);
}

void SqliteConsoleStore::endOperatorSession(const std::string& hash) {
    writes_.run([&](SqliteConnection& c) {
        auto q = c.query("DELETE FROM operator_sessions WHERE hash = ?1");
        q.bind(1, hash).run();
    });
}

void SqliteConsoleStore::appendAudit(const AuditEntry& entry) {
    writes_.run([&](SqliteConnection& c) { insertAudit(c, entry); });
}

OperatorSwitches SqliteConsoleStore::changeSwitches(const SwitchChange& change,
                                                    const AuditEntry& audit) {
    OperatorSwitches after;
    writes_.run([&](SqliteConnection& c) {
        // The switches and the entry about them are written in the same body; `after` carries the
        // new state out to the caller.
        after = changeSwitchesIn(c, change);
        insertAudit(c, audit);
    });
    return after;
}

std::vector<AuditEntry> SqliteConsoleStore::audit(const std::string& target, int limit) {
    auto lease = reads_.acquire();
    // One parameter does both jobs: empty, it lets every entry through; otherwise it is the target
    // to match. The highest id, the newest entry, comes first.
    auto q = (*lease).query(
        "SELECT id, at, operator, action, target, detail, reason FROM audit_log "
        "WHERE ?1 = '' OR target = ?1 ORDER BY id DESC LIMIT ?2");
    q.bind(1, target).bind(2, std::int64_t{limit});
    std::vector<AuditEntry> list;
    while (q.step())
        list.push_back(auditEntryFrom(q));
    return list;
}

std::optional<std::int64_t> SqliteConsoleStore::playerByPlatformId(const std::string& platformId) {
    // Answered without borrowing a connection: an empty id stands for no link and must match no
    // player.
    if (platformId.empty()) return std::nullopt;
    auto lease = reads_.acquire();
    auto q = (*lease).query("SELECT id FROM players WHERE social_platform_id = ?1");
    q.bind(1, platformId);
    if (!q.step()) return std::nullopt;
    return q.integer(0);
}

// Reads the player, the newest `drawLimit` draws and all sessions on one borrowed connection. Each
// way out ends the transaction, because the connection is used again by others and SQLite refuses
// a BEGIN inside an open one.
std::optional<PlayerDetails> SqliteConsoleStore::playerDetails(std::int64_t playerId,
                                                               int drawLimit) {
    auto lease = reads_.acquire();
    SqliteConnection& c = *lease;
    // One read transaction: the draws and the coins from the same moment.
    c.execute("BEGIN");
    PlayerDetails d;
    try {
        {
            // Each query has its own block, so its statement is closed before the next one starts
            // and before the COMMIT at the end.
            auto q = c.query(
                "SELECT id, coin, coin_last_update, social_platform_id, locked_reason, "
                "created_at, free_ten_day, free_ten_used FROM players WHERE id = ?1");
            q.bind(1, playerId);
            if (!q.step()) {
                // There is nothing to undo; this only closes the transaction before the early
                // return.
                c.execute("COMMIT");
                return std::nullopt;
            }
            d = playerDetailsFrom(q);
        }
        {
            auto q = c.query(
                "SELECT id, drawn_at, thame_id, kind, cards, coin_before, coin_after, cost, "
                "call_key FROM draws WHERE player_id = ?1 ORDER BY id DESC LIMIT ?2");
            q.bind(1, playerId).bind(2, std::int64_t{drawLimit});
            while (q.step())
                d.draws.push_back(drawLogEntryFrom(q));
        }
        {
            auto q = c.query(
                "SELECT created_at, expires_at FROM sessions WHERE player_id = ?1 "
                "ORDER BY created_at DESC");
            q.bind(1, playerId);
            while (q.step())
                d.sessions.push_back(playerSessionFrom(q));
        }
    } catch (...) {
        // By the time this runs the failed query has been destroyed with its block. The exception
        // goes on to the caller once the transaction is closed.
        c.execute("ROLLBACK");
        throw;
    }
    c.execute("COMMIT");
    return d;
}

// Changes a player's coins once per request key. It looks for the key, reads the coins, lets
// grantedCoins work out the new state and writes that with its audit entry. No row lock is taken:
// the whole body is one turn of the writer, so no draw or second grant can change the coins
// between the read and the update.
ChangeResult SqliteConsoleStore::grantCoins(const GrantRequest& r) {
    ChangeResult result = ChangeResult::Done;
    writes_.run([&](SqliteConnection& c) {
        // Asked first, so a repeated submit is answered Repeated even if the player has been
        // deleted since.
        if (seenKey(c, r.audit.requestKey)) {
            result = ChangeResult::Repeated;
            return;
        }
        auto q = c.query("SELECT coin, coin_last_update FROM players WHERE id = ?1");
        q.bind(1, r.playerId);
        if (!q.step()) {
            result = ChangeResult::NoPlayer;
            return;
        }
        const auto granted = grantedCoins({q.integer(0), q.integer(1)}, r);
        // No new state means the request cannot be met from the coins there are; nothing has been
        // written yet.
        if (!granted) {
            result = ChangeResult::NotEnoughCoin;
            return;
        }
        // Both columns change together, since the coin count means something only along with the
        // time it was taken.
        auto update = c.query("UPDATE players SET coin = ?1, coin_last_update = ?2 WHERE id = ?3");
        update.bind(1, granted->coins.coin)
            .bind(2, granted->coins.lastUpdate)
            .bind(3, r.playerId)
            .run();
        // Records the entry that came with the new state, not the one in the request.
        insertAudit(c, granted->audit);
    });
    return result;
}

ChangeResult SqliteConsoleStore::setLock(std::int64_t playerId, const std::string& reason,
                                         const AuditEntry& audit) {
    ChangeResult result = ChangeResult::Done;
    writes_.run([&](SqliteConnection& c) {
        if (seenKey(c, audit.requestKey)) {
            result = ChangeResult::Repeated;
            return;
        }
        auto q = c.query("UPDATE players SET locked_reason = ?1 WHERE id = ?2 RETURNING id");
        // An empty reason clears the column to NULL, which takes the lock's reason away.
        if (reason.empty()) {
            q.bindNull(1);
        } else {
            q.bind(1, reason);
        }
        q.bind(2, playerId);
        // The step makes the update and reports it at once: no row means no such player, and then
        // no audit entry either.
        if (!q.step()) {
            result = ChangeResult::NoPlayer;
            return;
        }
        insertAudit(c, audit);
    });
    return result;
}

void SqliteConsoleStore::recordErasure(std::int64_t playerId, const AuditEntry& audit) {
    writes_.run([&](SqliteConnection& c) {
        // Blanks the texts that may speak of the player, but keeps the rows, so it can still be
        // seen who did what and when.
        auto q = c.query("UPDATE audit_log SET detail = '', reason = '' WHERE target = ?1");
        q.bind(1, playerTarget(playerId)).run();
        // Comes after the blanking, which would otherwise empty this entry too if it has the same
        // target.
        insertAudit(c, audit);
    });
}

std::vector<std::pair<std::string, std::string>> SqliteConsoleStore::thameRules() {
    auto lease = reads_.acquire();
    auto q = (*lease).query("SELECT thame_id, rules FROM thame_rules ORDER BY thame_id");
    std::vector<std::pair<std::string, std::string>> list;
    while (q.step())
        list.emplace_back(q.text(0), q.text(1));
    return list;
}

void SqliteConsoleStore::setThameRules(const std::string& thameId, const std::string& rules,
                                       const AuditEntry& audit) {
    writes_.run([&](SqliteConnection& c) {
        // Empty rules remove the thame's row instead of storing an empty text, so thameRules lists
        // only thames with rules of their own.
        if (rules.empty()) {
            auto q = c.query("DELETE FROM thame_rules WHERE thame_id = ?1");
            q.bind(1, thameId).run();
        } else {
            // Replaces the row if there is one, so setting the same rules twice leaves a single
            // row. The time is taken from the audit entry.
            auto q = c.query(
                "INSERT INTO thame_rules(thame_id, rules, updated_at) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(thame_id) DO UPDATE SET rules = excluded.rules, "
                "updated_at = excluded.updated_at");
            q.bind(1, thameId).bind(2, rules).bind(3, audit.at).run();
        }
        insertAudit(c, audit);
    });
}

StoreStats SqliteConsoleStore::stats(std::int64_t dayStart) {
    auto lease = reads_.acquire();
    // Turns the time into an id, so both counts of draws below can go by the primary key. A draw
    // logged between this search and the count has a higher id and is still included.
    const std::int64_t firstToday = firstDrawSince(*lease, dayStart);
    // Sessions are chosen by time (?1) and draws by id (?2). UNION keeps each player once, so
    // someone with three draws and a new session today adds one to the third number.
    auto q = (*lease).query(
        "SELECT (SELECT COUNT(*) FROM players), "
        "(SELECT COUNT(*) FROM draws WHERE id >= ?2), "
        "(SELECT COUNT(*) FROM (SELECT player_id FROM sessions WHERE created_at >= ?1 "
        "UNION SELECT player_id FROM draws WHERE id >= ?2))");
    q.bind(1, dayStart).bind(2, firstToday);
    StoreStats s;
    // The three columns fill StoreStats by position, so their order must not change.
    if (q.step()) s = {q.integer(0), q.integer(1), q.integer(2)};
    return s;
}

void SqliteConsoleStore::beat(const HostBeat& b, std::int64_t forgetBefore) {
    writes_.run([&](SqliteConnection& c) {
        // Every beat also drops the hosts that have been silent since before `forgetBefore`, so no
        // separate clean-up is needed.
        auto old = c.query("DELETE FROM server_hosts WHERE beat_at < ?1");
        old.bind(1, forgetBefore).run();
        // The host name is the key: the first beat inserts the row, later ones overwrite all its
        // figures with the host's latest.
        auto q = c.query(
            "INSERT INTO server_hosts(host, started_at, beat_at, calls) VALUES(?1, ?2, ?3, ?4) "
            "ON CONFLICT(host) DO UPDATE SET started_at = excluded.started_at, "
            "beat_at = excluded.beat_at, calls = excluded.calls");
        q.bind(1, b.host).bind(2, b.startedAt).bind(3, b.beatAt).bind(4, b.calls).run();
    });
}

// Filters nothing by age, so a silent host is still listed until some beat drops it; the beat time
// in each row shows how fresh it is.
std::vector<HostBeat> SqliteConsoleStore::hosts() {
    auto lease = reads_.acquire();
    auto q =
        (*lease).query("SELECT host, started_at, beat_at, calls FROM server_hosts ORDER BY host");
    std::vector<HostBeat> list;
    while (q.step())
        list.push_back(hostBeatFrom(q));
    return list;
}

}  // namespace pallix::server

#include "server/sqlite_storage.h"

#include <chrono>

#include <fcntl.h>
#include <unistd.h>

#include "server/console/draw_cards_text.h"
#include "server/console/sqlite_console_store.h"
#include "server/schema_check.h"

namespace pallix::server {

namespace {

// Each entry takes the schema from version i to i + 1; entries are only ever appended.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE players(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  coin INTEGER NOT NULL,
  coin_last_update INTEGER NOT NULL,
  social_platform_id TEXT UNIQUE,
  free_ten_day INTEGER NOT NULL DEFAULT 0,
  free_ten_used INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL);
CREATE TABLE sessions(
  hash TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  expires_at INTEGER NOT NULL);
CREATE INDEX sessions_by_player ON sessions(player_id);
CREATE TABLE cards(
  player_id INTEGER NOT NULL REFERENCES players(id),
  thame_id TEXT NOT NULL,
  order_no INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY(player_id, thame_id, order_no)) WITHOUT ROWID;
CREATE TABLE thame_draws(
  player_id INTEGER NOT NULL REFERENCES players(id),
  thame_id TEXT NOT NULL,
  draw_count INTEGER NOT NULL,
  PRIMARY KEY(player_id, thame_id)) WITHOUT ROWID;
CREATE TABLE draws(
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  thame_id TEXT NOT NULL,
  card_count INTEGER NOT NULL,
  cost INTEGER NOT NULL,
  drawn_at INTEGER NOT NULL);
)sql",
    R"sql(
CREATE TABLE call_answers(
  player_id INTEGER NOT NULL REFERENCES players(id),
  call_key TEXT NOT NULL,
  request TEXT NOT NULL,
  answer TEXT NOT NULL,
  kept_until INTEGER NOT NULL,
  PRIMARY KEY(player_id, call_key)) WITHOUT ROWID;
CREATE INDEX call_answers_by_age ON call_answers(kept_until);
)sql",
    // The answer of a player's latest keyed draw went in the player's row (a table made each
    // keyed draw 70% longer under the write lock); the next step keeps every key again.
    R"sql(
DROP TABLE call_answers;
ALTER TABLE players ADD COLUMN call_key TEXT;
ALTER TABLE players ADD COLUMN call_request TEXT;
ALTER TABLE players ADD COLUMN call_answer TEXT;
ALTER TABLE players ADD COLUMN call_kept_until INTEGER NOT NULL DEFAULT 0;
)sql",
    // The sessions of erased players, until they would have expired: a repeated erasure
    // through one is answered as the first was, every other call treats it as unknown.
    R"sql(
CREATE TABLE erased_sessions(
  hash TEXT PRIMARY KEY,
  expires_at INTEGER NOT NULL) WITHOUT ROWID;
)sql",
    // Only the latest key was kept, so a repeat of an earlier one (keys A, B, then A again)
    // drew and charged anew. Every key's answer is kept again, in a table without a rowid
    // (one B-tree probe to look up, one insert and one index entry to keep), expired rows
    // removed a batch at a time.
    R"sql(
CREATE TABLE call_answers(
  player_id INTEGER NOT NULL REFERENCES players(id),
  call_key TEXT NOT NULL,
  request TEXT NOT NULL,
  answer TEXT NOT NULL,
  kept_until INTEGER NOT NULL,
  PRIMARY KEY(player_id, call_key)) WITHOUT ROWID;
CREATE INDEX call_answers_by_age ON call_answers(kept_until);
INSERT INTO call_answers(player_id, call_key, request, answer, kept_until)
  SELECT id, call_key, call_request, call_answer, call_kept_until FROM players
  WHERE call_key IS NOT NULL AND call_request IS NOT NULL AND call_answer IS NOT NULL;
ALTER TABLE players DROP COLUMN call_key;
ALTER TABLE players DROP COLUMN call_request;
ALTER TABLE players DROP COLUMN call_answer;
ALTER TABLE players DROP COLUMN call_kept_until;
)sql",
    // The operator console: locks, a draw log that says what each draw gave and cost, when
    // sessions were made, operators and their sessions, the audit log, the themes' rules.
    R"sql(
ALTER TABLE players ADD COLUMN locked_reason TEXT;
ALTER TABLE sessions ADD COLUMN created_at INTEGER NOT NULL DEFAULT 0;
ALTER TABLE draws ADD COLUMN kind INTEGER NOT NULL DEFAULT 1;
ALTER TABLE draws ADD COLUMN cards TEXT NOT NULL DEFAULT '[]';
ALTER TABLE draws ADD COLUMN coin_before INTEGER NOT NULL DEFAULT 0;
ALTER TABLE draws ADD COLUMN coin_after INTEGER NOT NULL DEFAULT 0;
ALTER TABLE draws ADD COLUMN call_key TEXT;
CREATE INDEX draws_by_player ON draws(player_id, id);
CREATE INDEX draws_by_time ON draws(drawn_at);
CREATE TABLE operators(
  name TEXT PRIMARY KEY,
  role TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE operator_sessions(
  hash TEXT PRIMARY KEY,
  operator TEXT NOT NULL REFERENCES operators(name),
  csrf TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE TABLE audit_log(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  at INTEGER NOT NULL,
  operator TEXT NOT NULL,
  action TEXT NOT NULL,
  target TEXT NOT NULL,
  detail TEXT NOT NULL,
  reason TEXT NOT NULL,
  request_key TEXT UNIQUE);
CREATE INDEX audit_by_target ON audit_log(target, id);
CREATE TABLE thame_rules(
  thame_id TEXT PRIMARY KEY,
  rules TEXT NOT NULL,
  updated_at INTEGER NOT NULL);
CREATE TABLE server_hosts(
  host TEXT PRIMARY KEY,
  started_at INTEGER NOT NULL,
  beat_at INTEGER NOT NULL,
  calls TEXT NOT NULL);
)sql",
    // The operator switches: one row, read by every call of every process.
    R"sql(
CREATE TABLE operator_switches(
  id INTEGER PRIMARY KEY CHECK(id = 1),
  maintenance INTEGER NOT NULL DEFAULT 0,
  maintenance_message TEXT NOT NULL DEFAULT '',
  supported TEXT NOT NULL DEFAULT '',
  version INTEGER NOT NULL DEFAULT 0,
  changed_at INTEGER NOT NULL DEFAULT 0);
INSERT INTO operator_switches(id) VALUES(1);
)sql",
    // The overview counts today's draws by their ids, which follow the time of the draws, so
    // the index by time goes: it was one more page for every draw to write.
    R"sql(
DROP INDEX IF EXISTS draws_by_time;
)sql",
};
static_assert(std::size(kMigrations) == SqliteStorage::kSchemaVersion);

constexpr std::chrono::milliseconds kCheckpointInterval{25};
// Every so many keyed draws one also removes up to kExpiredBatch expired kept answers: more
// than the draws between, so that the table stays as long as the keeping time makes it.
constexpr std::uint64_t kExpiryEvery = 64;
constexpr int kExpiredBatch = 256;
// Enough to share a flush among all the threads of a busy server.
constexpr std::size_t kMaxGroup = 64;

// Puts the file's written pages on disk. The log keeps its inode while connections are open
// (the checkpointer never truncates it), so opening it by name reaches what was written.
void flushFile(const std::filesystem::path& file) {
    // A read-only descriptor is enough: fdatasync acts on the file's pages, whichever descriptor
    // wrote them.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw SqliteError("cannot open " + file.string() + " to flush it");
    // The result is kept so that the descriptor is closed on failure too, before the throw.
    const bool flushed = ::fdatasync(fd) == 0;
    ::close(fd);
    if (!flushed) throw SqliteError("cannot flush " + file.string());
}

PlayerRecord readPlayer(Query& q) {
    PlayerRecord p;
    p.id = q.integer(0);
    p.coins.coin = q.integer(1);
    p.coins.lastUpdate = q.integer(2);
    p.socialPlatformId = q.isNull(3) ? std::string() : q.text(3);
    p.locked = q.integer(4) != 0;
    return p;
}

std::optional<PlayerRecord> findPlayer(SqliteConnection& c, std::int64_t id) {
    auto q = c.query(
        "SELECT id, coin, coin_last_update, social_platform_id, locked_reason IS NOT NULL "
        "FROM players WHERE id = ?1");
    q.bind(1, id);
    if (!q.step()) return std::nullopt;
    return readPlayer(q);
}

// Turns order numbers, which start at 1, into vector slots, which start at 0. With cardCount 3,
// the rows (1, count 2) and (3, count 1) give {2, 0, 1}. Rows outside 1..cardCount are skipped, as
// they would write outside the vector. cardCount must not be negative, since the cast would make
// it a huge size.
std::vector<int> readCounts(SqliteConnection& c, std::int64_t player, const std::string& thame,
                            int cardCount) {
    std::vector<int> counts(static_cast<std::size_t>(cardCount), 0);
    auto q = c.query("SELECT order_no, count FROM cards WHERE player_id = ?1 AND thame_id = ?2");
    q.bind(1, player).bind(2, thame);
    while (q.step()) {
        const std::int64_t orderNo = q.integer(0);
        if (orderNo >= 1 && orderNo <= cardCount) {
            counts[static_cast<std::size_t>(orderNo - 1)] = static_cast<int>(q.integer(1));
        }
    }
    return counts;
}

void loginIn(SqliteConnection& c, const LoginRequestData& r, LoginOutcome& out) {
    std::optional<PlayerRecord> found;
    // A linked account is the player's identity and wins over the device's own session, so a
    // second device that played as a guest still reaches the linked data.
    if (!r.socialPlatformId.empty()) {
        auto q = c.query(
            "SELECT id, coin, coin_last_update, social_platform_id, locked_reason IS NOT NULL "
            "FROM players WHERE social_platform_id = ?1");
        q.bind(1, r.socialPlatformId);
        if (q.step()) found = readPlayer(q);
    }
    if (!found && r.sessionHash) {
        auto q = c.query("SELECT player_id FROM sessions WHERE hash = ?1");
        q.bind(1, *r.sessionHash);
        if (q.step()) {
            const std::int64_t id = q.integer(0);
            found = findPlayer(c, id);
        }
    }
    if (!found) {
        auto insert =
            c.query("INSERT INTO players(coin, coin_last_update, created_at) VALUES(?1, ?2, ?2)");
        insert.bind(1, r.initialCoin).bind(2, r.now).run();
        found = findPlayer(c, c.lastInsertId());
        out.isFirstLogin = true;
    }
    if (found->locked) {
        // A locked account gets no session: it is answered 9 and nothing changes.
        out.player = *found;
        return;
    }
    if (!r.socialPlatformId.empty() && found->socialPlatformId.empty()) {
        // Link only a free id: another player already holding it keeps it.
        auto taken = c.query("SELECT 1 FROM players WHERE social_platform_id = ?1");
        taken.bind(1, r.socialPlatformId);
        if (!taken.step()) {
            auto link = c.query("UPDATE players SET social_platform_id = ?1 WHERE id = ?2");
            link.bind(1, r.socialPlatformId).bind(2, found->id).run();
            found->socialPlatformId = r.socialPlatformId;
        }
    }
    if (r.sessionHash) {
        auto drop = c.query("DELETE FROM sessions WHERE hash = ?1");
        drop.bind(1, *r.sessionHash).run();
    }
    auto expired = c.query("DELETE FROM sessions WHERE player_id = ?1 AND expires_at <= ?2");
    expired.bind(1, found->id).bind(2, r.now).run();
    auto session = c.query(
        "INSERT INTO sessions(hash, player_id, expires_at, created_at) VALUES(?1, ?2, ?3, ?4)");
    session.bind(1, r.newSessionHash)
        .bind(2, found->id)
        .bind(3, r.sessionExpires)
        .bind(4, r.now)
        .run();
    out.player = *found;
}

OperatorSwitches readSwitches(SqliteConnection& c) {
    auto q = c.query(
        "SELECT maintenance, maintenance_message, supported, version, changed_at "
        "FROM operator_switches WHERE id = 1");
    if (!q.step()) throw SqliteError("the operator_switches row is missing");
    OperatorSwitches s;
    s.maintenance = q.integer(0) != 0;
    s.maintenanceMessage = q.text(1);
    s.supported = q.text(2);
    s.version = q.integer(3);
    s.changedAt = q.integer(4);
    return s;
}

std::optional<DrawOutcome> drawIn(SqliteConnection& c, std::int64_t playerId,
                                  const std::string& thameId, int cardCount, const CallKey& call,
                                  bool removeExpired,
                                  const std::function<DrawDecision(const DrawState&)>& decide) {
    DrawState state;
    {
        auto q = c.query(
            "SELECT id, coin, coin_last_update, social_platform_id, locked_reason IS NOT NULL, "
            "free_ten_day, free_ten_used, (SELECT rules FROM thame_rules WHERE thame_id = ?2) "
            "FROM players WHERE id = ?1");
        q.bind(1, playerId).bind(2, thameId);
        if (!q.step()) return std::nullopt;
        state.player = readPlayer(q);
        state.freeTenDay = q.integer(5);
        state.freeTenUsed = static_cast<int>(q.integer(6));
        if (!q.isNull(7)) state.thameRules = q.text(7);
    }
    const bool keyed = !call.key.empty();
    if (keyed) {
        auto kept = c.query(
            "SELECT request, answer FROM call_answers "
            "WHERE player_id = ?1 AND call_key = ?2 AND kept_until > ?3");
        kept.bind(1, playerId).bind(2, call.key).bind(3, call.now);
        if (kept.step()) {
            if (kept.text(0) != call.request) return Corvane::ErrorCode::Invalid_Argument;
            return RepeatedAnswer{kept.text(1)};
        }
        if (removeExpired) {
            auto expired = c.query(
                "DELETE FROM call_answers WHERE (player_id, call_key) IN (SELECT player_id, "
                "call_key FROM call_answers WHERE kept_until <= ?1 ORDER BY kept_until LIMIT ?2)");
            expired.bind(1, call.now).bind(2, std::int64_t{kExpiredBatch}).run();
        }
    }
    state.counts = readCounts(c, playerId, thameId, cardCount);
    DrawDecision decision = decide(state);
    if (auto* change = std::get_if<DrawChange>(&decision)) {
        auto update = c.query(
            "UPDATE players SET coin = ?1, coin_last_update = ?2, free_ten_day = ?3, "
            "free_ten_used = ?4 WHERE id = ?5");
        update.bind(1, change->coins.coin)
            .bind(2, change->coins.lastUpdate)
            .bind(3, change->freeTenDay)
            .bind(4, static_cast<std::int64_t>(change->freeTenUsed))
            .bind(5, playerId)
            .run();
        if (keyed) {
            // An expired row of the same key may still be there: it is replaced.
            auto keep = c.query(
                "INSERT INTO call_answers(player_id, call_key, request, answer, kept_until) "
                "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(player_id, call_key) DO UPDATE SET "
                "request = excluded.request, answer = excluded.answer, "
                "kept_until = excluded.kept_until");
            keep.bind(1, playerId)
                .bind(2, call.key)
                .bind(3, call.request)
                .bind(4, change->answer)
                .bind(5, call.keptUntil)
                .run();
        }
        // All the cards in one statement: the order numbers travel as one JSON array, and a
        // card drawn twice meets its own first row and counts up.
        const std::string orderNos = cardsText(change->orderNos);
        auto add = c.query(
            "INSERT INTO cards(player_id, thame_id, order_no, count) "
            "SELECT ?1, ?2, value, 1 FROM json_each(?3) WHERE true "
            "ON CONFLICT(player_id, thame_id, order_no) DO UPDATE SET count = count + 1");
        add.bind(1, playerId).bind(2, thameId).bind(3, orderNos).run();
        const auto drawn = static_cast<std::int64_t>(change->orderNos.size());
        auto count = c.query(
            "INSERT INTO thame_draws(player_id, thame_id, draw_count) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(player_id, thame_id) DO UPDATE SET draw_count = draw_count + ?3");
        count.bind(1, playerId).bind(2, thameId).bind(3, drawn).run();
        auto log = c.query(
            "INSERT INTO draws(player_id, thame_id, card_count, cost, drawn_at, kind, cards, "
            "coin_before, coin_after, call_key) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        log.bind(1, playerId)
            .bind(2, thameId)
            .bind(3, drawn)
            .bind(4, change->cost)
            .bind(5, change->drawnAt)
            .bind(6, std::int64_t{change->kind})
            .bind(7, orderNos)
            .bind(8, change->coinBefore)
            .bind(9, change->coinAfter);
        if (keyed) {
            log.bind(10, call.key);
        } else {
            log.bindNull(10);
        }
        log.run();
        return std::move(*change);
    }
    return std::get<Corvane::ErrorCode>(decision);
}

std::optional<ErasedPlayer> eraseIn(SqliteConnection& c, std::int64_t playerId, std::int64_t now) {
    const auto player = findPlayer(c, playerId);
    if (!player) return std::nullopt;
    ErasedPlayer erased;
    erased.id = playerId;
    erased.wasLinked = !player->socialPlatformId.empty();
    {
        auto q = c.query(
            "SELECT (SELECT COUNT(*) FROM sessions WHERE player_id = ?1 AND expires_at > ?2), "
            "(SELECT COUNT(*) FROM cards WHERE player_id = ?1), "
            "(SELECT COUNT(*) FROM draws WHERE player_id = ?1)");
        q.bind(1, playerId).bind(2, now);
        if (q.step()) {
            erased.sessions = q.integer(0);
            erased.cards = q.integer(1);
            erased.draws = q.integer(2);
        }
    }
    c.query("DELETE FROM erased_sessions WHERE expires_at <= ?1").bind(1, now).run();
    c.query(
         "INSERT OR REPLACE INTO erased_sessions(hash, expires_at) "
         "SELECT hash, expires_at FROM sessions WHERE player_id = ?1 AND expires_at > ?2")
        .bind(1, playerId)
        .bind(2, now)
        .run();
    // Children first: the rows that reference the player go before the player's own.
    c.query("DELETE FROM sessions WHERE player_id = ?1").bind(1, playerId).run();
    c.query("DELETE FROM cards WHERE player_id = ?1").bind(1, playerId).run();
    c.query("DELETE FROM thame_draws WHERE player_id = ?1").bind(1, playerId).run();
    c.query("DELETE FROM draws WHERE player_id = ?1").bind(1, playerId).run();
    c.query("DELETE FROM call_answers WHERE player_id = ?1").bind(1, playerId).run();
    c.query("DELETE FROM players WHERE id = ?1").bind(1, playerId).run();
    return erased;
}

}  // namespace

SqliteStorage::SqliteStorage(std::filesystem::path file, SqliteSettings settings)
    : file_(std::move(file)),
      pool_(settings.maxConnections, [this] { return std::make_unique<SqliteConnection>(file_); }),
      writerConnection_(std::make_unique<SqliteConnection>(file_)) {
    // Only the writer commits, so only its setting decides what a power cut may take back.
    // Grouped durable commits flush the log themselves, after the commit (see GroupCommit).
    const bool commitFlushes = settings.durable && !settings.groupCommit;
    writerConnection_->execute(commitFlushes ? "PRAGMA synchronous=FULL"
                                             : "PRAGMA synchronous=NORMAL");
    // Left as a backstop, far above what the checkpointer lets the log reach.
    writerConnection_->execute("PRAGMA wal_autocheckpoint=20000");
    migrate(*writerConnection_, settings.schema);
    GroupCommit::Flush flush;
    if (settings.durable && settings.groupCommit) {
        flush = [log = std::filesystem::path(file_.string() + "-wal")] { flushFile(log); };
    }
    writes_ = std::make_unique<GroupCommit>(
        *writerConnection_, settings.groupCommit ? kMaxGroup : std::size_t{1}, std::move(flush));
    checkpointer_ = std::make_unique<WalCheckpointer>(file_, kCheckpointInterval);
    console_ = std::make_unique<SqliteConsoleStore>(pool_, *writes_);
}

SqliteStorage::~SqliteStorage() = default;

ConsoleStore& SqliteStorage::console() {
    return *console_;
}

void SqliteStorage::migrate(SqliteConnection& c, SchemaUse use) {
    WriteTransaction tx(c);
    std::int64_t version = 0;
    {
        auto q = c.query("PRAGMA user_version");
        if (q.step()) version = q.integer(0);
    }
    if (const auto refused = schemaRefusal(file_.string(), version, kSchemaVersion, use))
        throw SqliteError(*refused);
    for (; version < kSchemaVersion; ++version)
        c.execute(kMigrations[version]);
    // PRAGMA takes no bound parameters; the number is ours, never input.
    const std::string set = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    c.execute(set.c_str());
    tx.commit();
}

LoginOutcome SqliteStorage::login(const LoginRequestData& r) {
    LoginOutcome out;
    // The lambda writes to locals by reference, so this relies on run returning only when the work
    // is finished.
    writes_->run([&](SqliteConnection& c) { loginIn(c, r, out); });
    return out;
}

std::optional<std::int64_t> SqliteStorage::sessionPlayer(const std::string& hash,
                                                         std::int64_t now) {
    // Declared before the query so that it is destroyed after it: the statement is reset before
    // the connection goes back to the pool.
    auto lease = pool_.acquire();
    // The end is exclusive: a session with expires_at 100 is accepted at 99 and no longer at 100.
    auto q = (*lease).query("SELECT player_id FROM sessions WHERE hash = ?1 AND expires_at > ?2");
    q.bind(1, hash).bind(2, now);
    if (!q.step()) return std::nullopt;
    return q.integer(0);
}

std::optional<PlayerRecord> SqliteStorage::player(std::int64_t playerId) {
    auto lease = pool_.acquire();
    return findPlayer(*lease, playerId);
}

// Returns one entry per requested id, in the order asked. An id the player never drew from still
// gets an entry, with cardCount zeros and drawCount at its default.
std::vector<ThameCollection> SqliteStorage::collection(std::int64_t playerId,
                                                       const std::vector<std::string>& thameIds,
                                                       int cardCount) {
    auto lease = pool_.acquire();
    SqliteConnection& c = *lease;
    // One read transaction, so that the cards and the counts come from the same moment.
    c.execute("BEGIN");
    std::vector<ThameCollection> list;
    try {
        for (const auto& thame : thameIds) {
            ThameCollection entry;
            entry.thameId = thame;
            entry.counts = readCounts(c, playerId, thame, cardCount);
            auto q = c.query(
                "SELECT draw_count FROM thame_draws WHERE player_id = ?1 AND thame_id = ?2");
            q.bind(1, playerId).bind(2, thame);
            if (q.step()) entry.drawCount = q.integer(0);
            list.push_back(std::move(entry));
        }
    } catch (...) {
        // The connection returns to the pool, so the transaction must not stay open: the next
        // BEGIN on it would fail, and its old snapshot would hold back checkpoints.
        c.execute("ROLLBACK");
        throw;
    }
    c.execute("COMMIT");
    return list;
}

OperatorSwitches SqliteStorage::switches() {
    auto lease = pool_.acquire();
    return readSwitches(*lease);
}

OperatorSwitches changeSwitchesIn(SqliteConnection& c, const SwitchChange& change) {
    const OperatorSwitches after = applied(readSwitches(c), change);
    auto q = c.query(
        "UPDATE operator_switches SET maintenance = ?1, maintenance_message = ?2, "
        "supported = ?3, version = ?4, changed_at = ?5 WHERE id = 1");
    q.bind(1, static_cast<std::int64_t>(after.maintenance ? 1 : 0))
        .bind(2, after.maintenanceMessage)
        .bind(3, after.supported)
        .bind(4, after.version)
        .bind(5, after.changedAt)
        .run();
    return after;
}

OperatorSwitches SqliteStorage::changeSwitches(const SwitchChange& change) {
    OperatorSwitches after;
    writes_->run([&](SqliteConnection& c) { after = changeSwitchesIn(c, change); });
    return after;
}

std::optional<DrawOutcome> SqliteStorage::draw(
    std::int64_t playerId, const std::string& thameId, int cardCount, const CallKey& call,
    const std::function<DrawDecision(const DrawState&)>& decide) {
    std::optional<DrawOutcome> outcome;
    const bool removeExpired =
        !call.key.empty() &&
        keyedDraws_.fetch_add(1, std::memory_order_relaxed) % kExpiryEvery == 0;
    writes_->run([&](SqliteConnection& c) {
        outcome = drawIn(c, playerId, thameId, cardCount, call, removeExpired, decide);
    });
    return outcome;
}

std::optional<ErasedPlayer> SqliteStorage::erasePlayer(std::int64_t playerId, std::int64_t now) {
    std::optional<ErasedPlayer> erased;
    writes_->run([&](SqliteConnection& c) { erased = eraseIn(c, playerId, now); });
    return erased;
}

bool SqliteStorage::isErasedSession(const std::string& hash, std::int64_t now) {
    auto lease = pool_.acquire();
    auto q = (*lease).query("SELECT 1 FROM erased_sessions WHERE hash = ?1 AND expires_at > ?2");
    q.bind(1, hash).bind(2, now);
    return q.step();
}

}  // namespace pallix::server

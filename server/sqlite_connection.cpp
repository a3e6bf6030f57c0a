/*
 * Wraps one SQLite connection, its cached statements and its write transactions, and turns
 * SQLite's error codes into SqliteError. SqliteConnection owns each prepared statement, while a
 * Query only borrows one and resets it on destruction. A Query must therefore end before its
 * connection does, and two live Query objects must not share the same SQL literal.
 */
#include "server/sqlite_connection.h"

namespace pallix::server {

namespace {

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw SqliteError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

// The reset also ends any read the statement still holds open, and the cleared bindings keep old
// values out of its next use.
Query::~Query() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Query& Query::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        fail(sqlite3_db_handle(statement_), "bind");
    }
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before step.
Query& Query::bind(int index, std::string_view value) {
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        fail(sqlite3_db_handle(statement_), "bind");
    }
    return *this;
}

Query& Query::bindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        fail(sqlite3_db_handle(statement_), "bind");
    }
    return *this;
}

bool Query::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(sqlite3_db_handle(statement_), "step");
}

void Query::run() {
    while (step()) {
    }
}

std::int64_t Query::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string Query::text(int column) const {
    const auto* bytes = sqlite3_column_text(statement_, column);
    // Asked for after the text, because fetching the text may convert the value and change its
    // length.
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
}

bool Query::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message has to be copied
        // before that handle is closed.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError("open " + file.string() + ": " + message);
    }
    // Writers queue for each other instead of failing at once.
    sqlite3_busy_timeout(db_, 10'000);
    execute("PRAGMA journal_mode=WAL");
    // In WAL mode NORMAL keeps every commit across a killed process; only a power cut can
    // take back the last few. The store's writer asks for FULL.
    execute("PRAGMA synchronous=NORMAL");
    execute("PRAGMA foreign_keys=ON");
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

// The map compares addresses, not text, which is why a literal is required: a reused buffer could
// find the statement of other SQL.
Query SqliteConnection::query(const char* sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK) {
            fail(db_, "prepare");
        }
        found = statements_.emplace(sql, statement).first;
    }
    return Query(found->second);
}

void SqliteConnection::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw SqliteError(std::string(sql) + ": " + message);
    }
}

std::int64_t SqliteConnection::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

// IMMEDIATE takes the write lock at the start, so a transaction that reads first and writes later
// cannot fail halfway because another writer got in between.
WriteTransaction::WriteTransaction(SqliteConnection& connection) : connection_(connection) {
    connection_.execute("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (!open_) return;
    try {
        connection_.execute("ROLLBACK");
    } catch (const SqliteError&) {
        // A failed statement may already have ended the transaction.
    }
}

void WriteTransaction::commit() {
    connection_.execute("COMMIT");
    // Cleared only after COMMIT succeeds; if it throws, the destructor still rolls back.
    open_ = false;
}

}  // namespace pallix::server

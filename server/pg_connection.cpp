#include "server/pg_connection.h"

#include <libpq-fe.h>

namespace pallix::server {

// A lost connection rules out a retry whatever the SQLSTATE says.
bool PgError::retryable() const {
    // serialization_failure, deadlock_detected, unique_violation (two transactions made the
    // same row; the next attempt finds it).
    return !lost_ && (sqlState_ == "40001" || sqlState_ == "40P01" || sqlState_ == "23505");
}

PgRows::~PgRows() {
    // PQclear ignores null, which is what a moved-from PgRows holds.
    PQclear(result_);
}

int PgRows::size() const {
    return PQntuples(result_);
}

std::int64_t PgRows::integer(int row, int column) const {
    // SQL NULL reads as an empty string, on which stoll throws std::invalid_argument; ask isNull()
    // first for a nullable column.
    return std::stoll(PQgetvalue(result_, row, column));
}

std::string PgRows::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

bool PgRows::isNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}

PgConnection::PgConnection(const std::string& connection) {
    // A database host that stops answering (down, or cut off) must cost a call seconds, not
    // the kernel's quarter of an hour of retransmissions: bounds on connecting, on data left
    // unacknowledged, on a silent peer, and on one statement (a lock held by a host that
    // vanished mid-transaction). The operator's string comes last and overrides any of them.
    const char* const keywords[] = {"connect_timeout",
                                    "keepalives",
                                    "keepalives_idle",
                                    "keepalives_interval",
                                    "keepalives_count",
                                    "tcp_user_timeout",
                                    "options",
                                    "dbname",
                                    nullptr};
    const char* const values[] = {
        "3", "1", "2", "1", "2", "3000", "-c statement_timeout=5000", connection.c_str(), nullptr};
    conn_ = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
        PQfinish(conn_);
        conn_ = nullptr;
        throw PgError("cannot connect to PostgreSQL: " + message, "", true);
    }
    // Our statements name every value; nothing here depends on the session's settings but the
    // encoding of the text.
    PQsetClientEncoding(conn_, "UTF8");
    // Notices ("already exists, skipping") are for people at a prompt, not for the log.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() {
    PQfinish(conn_);
}

bool PgConnection::usable() const {
    // Sends nothing: it tells what libpq last noticed, so a dropped server shows only after a call
    // has failed.
    return PQstatus(conn_) == CONNECTION_OK;
}

std::string PgConnection::describe() const {
    const char* host = PQhost(conn_);
    const char* port = PQport(conn_);
    return std::string(PQdb(conn_)) + " on " + (host ? host : "") + ":" + (port ? port : "");
}

// Takes ownership of `result`. Null counts as a fatal error, and the message then comes from the
// connection.
PgRows PgConnection::check(pg_result* result, const char* sql) {
    const auto status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return PgRows(result);
    const char* field = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string state = field ? field : "";
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
    while (!message.empty() && message.back() == '\n')
        message.pop_back();
    // Only now, since the state and message above were copied out of the result.
    PQclear(result);
    const bool lost = PQstatus(conn_) != CONNECTION_OK;
    std::string statement(sql);
    if (statement.size() > 60) statement = statement.substr(0, 60) + "...";
    throw PgError(statement + ": " + message, state, lost);
}

PgRows PgConnection::query(const char* sql, const std::vector<PgValue>& values) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        const std::string name = std::string("s").append(std::to_string(prepared_.size()));
        check(PQprepare(conn_, name.c_str(), sql, 0, nullptr), sql);
        found = prepared_.emplace(sql, name).first;
    }
    std::vector<const char*> data;
    data.reserve(values.size());
    for (const auto& v : values)
        data.push_back(v.data());
    return check(PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(data.size()),
                                data.data(), nullptr, nullptr, 0),
                 sql);
}

void PgConnection::execute(const char* sql) {
    check(PQexec(conn_, sql), sql);
}

}  // namespace pallix::server

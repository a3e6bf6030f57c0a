#pragma once
// One PostgreSQL connection (libpq) with its prepared statements, kept for reuse. Used by one
// thread at a time (the storage's pool hands it out). Every statement sends its values as
// parameters; no SQL text is ever made from input.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace pallix::server {

class PgError : public std::runtime_error {
  public:
    PgError(const std::string& what, std::string sqlState, bool connectionLost)
        : std::runtime_error(what), sqlState_(std::move(sqlState)), lost_(connectionLost) {}

    // The five-character SQLSTATE, "" when the server sent none.
    const std::string& sqlState() const { return sqlState_; }
    // The connection is gone: the transaction's outcome may be unknown, the connection unusable.
    bool connectionLost() const { return lost_; }
    // Another transaction won: running the whole transaction again may succeed.
    bool retryable() const;

  private:
    std::string sqlState_;
    bool lost_;
};

// The rows of one statement.
class PgRows {
  public:
    explicit PgRows(pg_result* result) : result_(result) {}
    PgRows(PgRows&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PgRows(const PgRows&) = delete;
    PgRows& operator=(const PgRows&) = delete;
    PgRows& operator=(PgRows&&) = delete;
    ~PgRows();

    int size() const;
    std::int64_t integer(int row, int column) const;
    std::string text(int row, int column) const;
    bool isNull(int row, int column) const;

  private:
    pg_result* result_;
};

// One row of PgRows, read by column as a SQLite query's row is.
class PgRow {
  public:
    PgRow(const PgRows& rows, int row) : rows_(rows), row_(row) {}
    std::int64_t integer(int column) const { return rows_.integer(row_, column); }
    std::string text(int column) const { return rows_.text(row_, column); }
    bool isNull(int column) const { return rows_.isNull(row_, column); }

  private:
    const PgRows& rows_;
    int row_;
};

// A statement's parameter: text, a number, or NULL.
class PgValue {
  public:
    PgValue(std::nullopt_t) {}
    PgValue(std::string text) : text_(std::move(text)) {}
    PgValue(const char* text) : text_(text) {}
    PgValue(std::int64_t number) : text_(std::to_string(number)) {}
    PgValue(int number) : text_(std::to_string(number)) {}
    const char* data() const { return text_ ? text_->c_str() : nullptr; }

  private:
    std::optional<std::string> text_;
};

class PgConnection {
  public:
    // Connects with a libpq connection string or URI; PgError (without the string, which may
    // hold a password) when that fails.
    explicit PgConnection(const std::string& connection);
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    ~PgConnection();

    // The statement for `sql`, prepared once per connection. `sql` must be a literal.
    PgRows query(const char* sql, const std::vector<PgValue>& values = {});
    // Fixed statements without parameters (schema, transactions); several may be joined by ";".
    void execute(const char* sql);
    // False once the server has gone away; such a connection is thrown away, not reused.
    bool usable() const;
    // Where it is connected, without any secret: "database on host:port".
    std::string describe() const;

  private:
    PgRows check(pg_result* result, const char* sql);

    pg_conn* conn_ = nullptr;
    std::map<const char*, std::string> prepared_;
};

}  // namespace pallix::server

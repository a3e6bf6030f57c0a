#pragma once
// One SQLite connection with its prepared statements, kept for reuse. Used by one thread at a
// time (the storage's pool hands it out). Every statement binds its values; no SQL text is
// ever made from input.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace pallix::server {

class SqliteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A prepared statement in use: bind, step, read columns; reset when the use ends.
class Query {
  public:
    explicit Query(sqlite3_stmt* statement) : statement_(statement) {}
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query();

    Query& bind(int index, std::int64_t value);
    Query& bind(int index, std::string_view value);
    Query& bindNull(int index);
    // True while there is a row to read.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

  private:
    sqlite3_stmt* statement_;
};

class SqliteConnection {
  public:
    // Opens (creating) the file in WAL mode with a busy timeout.
    explicit SqliteConnection(const std::filesystem::path& file);
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection();

    // The statement for `sql`, prepared once per connection. `sql` must be a literal.
    Query query(const char* sql);
    // Fixed statements without parameters (schema, pragmas, transactions).
    void execute(const char* sql);
    std::int64_t lastInsertId() const;

  private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left without commit (an exception).
class WriteTransaction {
  public:
    explicit WriteTransaction(SqliteConnection& connection);
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    ~WriteTransaction();
    void commit();

  private:
    SqliteConnection& connection_;
    bool open_ = true;
};

}  // namespace pallix::server

#pragma once
// For tests and load runs: a throwaway PostgreSQL cluster. initdb in a fresh directory under
// the system's temporary directory, served on a socket in that directory only (no TCP port to
// collide with anyone's), run as the "postgres" user when we are root (PostgreSQL refuses to
// run as root). Stopped and removed with the object.
//
// The tests of one binary share one cluster, each in a database of its own: CTest starts the
// cluster before them (pallix-test-postgres start FILE) and names it in PALLIX_TEST_POSTGRES;
// a binary run by hand starts its own on first use.

#include <filesystem>
#include <memory>
#include <string>

namespace pallix::server::testing {

class PostgresCluster {
  public:
    struct Settings {
        bool fsync = false;  // off for tests (a killed process loses nothing either way)
    };
    // initdb and start; std::runtime_error with the tool's output when either fails.
    static std::unique_ptr<PostgresCluster> create(Settings settings);
    static std::unique_ptr<PostgresCluster> create() { return create(Settings{}); }
    // A running cluster made by another process; `owned` stops and removes it at the end.
    PostgresCluster(std::filesystem::path dir, bool owned);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // A libpq URI for `database` on this cluster.
    std::string url(const std::string& database) const;

    // "fast" ends the sessions and shuts down cleanly; "immediate" is a crash.
    void stop(const std::string& mode = "fast");
    void start();
    // Left running when this object ends (another process stops it).
    void detach() { owned_ = false; }

  private:
    std::filesystem::path dir_;
    bool owned_;
    bool running_ = true;
};

// A database of its own on a cluster, dropped at the end.
class PostgresDatabase {
  public:
    explicit PostgresDatabase(PostgresCluster& cluster);
    ~PostgresDatabase();
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    const std::string& url() const { return url_; }

  private:
    PostgresCluster& cluster_;
    std::string name_;
    std::string url_;
};

// The one cluster of this test binary.
PostgresCluster& testPostgres();

}  // namespace pallix::server::testing

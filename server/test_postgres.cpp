#include "server/test_postgres.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/pg_connection.h"

namespace pallix::server::testing {

namespace {

constexpr const char* kPort = "5432";  // names the socket file only

// Debian keeps the server's tools out of PATH, under /usr/lib/postgresql/<major>/bin.
std::filesystem::path tool(const std::string& name) {
    std::filesystem::path best;
    int bestMajor = -1;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ignored)) {
        const auto candidate = entry.path() / "bin" / name;
        const int major = std::atoi(entry.path().filename().c_str());
        if (major > bestMajor && std::filesystem::exists(candidate)) {
            best = candidate;
            bestMajor = major;
        }
    }
    if (!best.empty()) return best;
    if (const char* path = std::getenv("PATH")) {
        std::stringstream dirs(path);
        std::string dir;
        while (std::getline(dirs, dir, ':')) {
            const auto candidate = std::filesystem::path(dir) / name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
    }
    throw std::runtime_error(name +
                             " not found: install the postgresql package (scripts/bootstrap)");
}

// PostgreSQL will not run as root; then its tools run as the "postgres" user.
const passwd* serverUser() {
    if (geteuid() != 0) return nullptr;
    const passwd* user = getpwnam("postgres");
    if (!user)
        throw std::runtime_error(
            "running as root, but there is no postgres user to run PostgreSQL");
    return user;
}

std::string tail(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Runs a tool with its output appended to `log`; throws with that output when it fails.
void run(const std::vector<std::string>& args, const std::filesystem::path& log) {
    const passwd* user = serverUser();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        if (user && (setgid(user->pw_gid) != 0 || initgroups(user->pw_name, user->pw_gid) != 0 ||
                     setuid(user->pw_uid) != 0)) {
            _exit(126);
        }
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out < 0) _exit(126);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, STDIN_FILENO);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(args[0] + " failed:\n" + tail(log));
    }
}

void ownByServer(const std::filesystem::path& path) {
    if (const passwd* user = serverUser()) {
        if (chown(path.c_str(), user->pw_uid, user->pw_gid) != 0)
            throw std::runtime_error("cannot hand " + path.string() + " to the postgres user");
    }
}

}  // namespace

std::unique_ptr<PostgresCluster> PostgresCluster::create(Settings settings) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pallix-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed: " + pattern);
    const std::filesystem::path dir = pattern;
    auto cluster = std::unique_ptr<PostgresCluster>(new PostgresCluster(dir, true));
    cluster->running_ = false;
    ownByServer(dir);
    const auto log = dir / "initdb.log";
    { std::ofstream touch(log); }
    ownByServer(log);
    run({tool("initdb").string(), "-D", (dir / "data").string(), "-U", "postgres", "-A", "trust",
         "-E", "UTF8", "--no-locale", "--no-sync"},
        log);
    std::ofstream conf(dir / "data" / "postgresql.conf", std::ios::app);
    conf << "listen_addresses = ''\n"
         << "unix_socket_directories = '" << dir.string() << "'\n"
         << "port = " << kPort << "\n"
         << "max_connections = 300\n"
         << "shared_buffers = 32MB\n"
         << "fsync = " << (settings.fsync ? "on" : "off") << "\n";
    conf.close();
    cluster->start();
    return cluster;
}

PostgresCluster::PostgresCluster(std::filesystem::path dir, bool owned)
    : dir_(std::move(dir)), owned_(owned) {}

PostgresCluster::~PostgresCluster() {
    if (!owned_) return;
    try {
        if (running_) stop("immediate");
    } catch (const std::exception&) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string PostgresCluster::url(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + dir_.string() + "&port=" + kPort +
           "&user=postgres";
}

void PostgresCluster::stop(const std::string& mode) {
    run({tool("pg_ctl").string(), "-D", (dir_ / "data").string(), "-m", mode, "-w", "stop"},
        dir_ / "pg_ctl.log");
    running_ = false;
}

void PostgresCluster::start() {
    const auto log = dir_ / "pg_ctl.log";
    if (!std::filesystem::exists(log)) {
        std::ofstream touch(log);
        touch.close();
        ownByServer(log);
    }
    run({tool("pg_ctl").string(), "-D", (dir_ / "data").string(), "-l",
         (dir_ / "server.log").string(), "-w", "-t", "60", "start"},
        log);
    running_ = true;
}

PostgresDatabase::PostgresDatabase(PostgresCluster& cluster) : cluster_(cluster) {
    static std::atomic<int> counter{0};
    name_ = "t_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    PgConnection admin(cluster_.url("postgres"));
    // The name is ours, never input.
    const std::string create = "CREATE DATABASE " + name_;
    admin.execute(create.c_str());
    url_ = cluster_.url(name_);
}

PostgresDatabase::~PostgresDatabase() {
    try {
        PgConnection admin(cluster_.url("postgres"));
        const std::string drop = "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)";
        admin.execute(drop.c_str());
    } catch (const std::exception&) {
        // Gone with the cluster at the end.
    }
}

PostgresCluster& testPostgres() {
    static const std::unique_ptr<PostgresCluster> cluster = [] {
        const char* file = std::getenv("PALLIX_TEST_POSTGRES");
        if (file && std::filesystem::exists(file)) {
            std::ifstream in(file);
            std::string dir;
            std::getline(in, dir);
            return std::make_unique<PostgresCluster>(dir, false);
        }
        return PostgresCluster::create();
    }();
    return *cluster;
}

}  // namespace pallix::server::testing

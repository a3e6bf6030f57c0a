// pallix-server --processes 2 on each store: one port, switches that reach every process, and
// the draws of one linked account from sixteen devices spread over both, each coin spent once.

#include "server/process_group.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include "server/admin_client.h"
#include "server/test_client.h"
#include "server/test_dir.h"
#include "server/test_server_process.h"
#include "server/test_stores.h"

namespace pallix::server {
namespace {

using platform::json::Object;

const std::filesystem::path kResources = PALLIX_SERVER_TEST_RESOURCES;
constexpr int kDevices = 16;
constexpr std::int64_t kCoins = 300;
constexpr std::int64_t kTenCost = 10;

std::string header(const TestReply& reply, const std::string& name) {
    const auto found = reply.headers.find(name);
    return found == reply.headers.end() ? std::string() : found->second;
}

int code(const TestReply& reply) {
    return reply.inner ? static_cast<int>(reply.inner->find("ResultCode")->asInteger()) : -1;
}

// Two server processes on `store`, each player starting with `coins` (which come back too
// slowly to count during a test).
void startServers(const std::filesystem::path& dataDir, const std::string& store,
                  std::int64_t coins, ServerProcess& server) {
    std::ofstream(dataDir / "rules.json")
        << R"({"InitialCoin": )" << coins << R"(, "MaxCoin": )" << coins << R"(, "TenCost": )"
        << kTenCost << R"(, "CoinTime": 100000000})";
    server = launchServer(PALLIX_SERVER_EXECUTABLE, dataDir, kResources,
                          {"--store", store, "--processes", "2"});
    ASSERT_GT(server.port, 0);
}

void stopServers(const ServerProcess& server) {
    if (server.pid <= 0) return;
    kill(server.pid, SIGTERM);
    const int status = server.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Players drawing on their own connections, each call with a key of its own; a call that gets
// no answer, or code 2, is tried again with its key (as the app does), on a new connection when
// the old one broke. So each draw a player saw succeed is counted once, and all of them are
// the draws the store must hold.
class DrawLoad {
  public:
    struct Player {
        std::string session;
        std::string process;  // served it at first
        int seen = 0;         // draws answered 0
        int cards = 0;        // in those answers
        int retried = 0;      // attempts that got no answer or code 2
        int refused = 0;      // any other code: a fault
    };

    // At least `players`, and more until both processes serve some (the kernel spreads the
    // connections by their ports).
    DrawLoad(int port, std::string certificate, int players)
        : port_(port), certificate_(std::move(certificate)) {
        std::set<std::string> processes;
        while (players_.size() < static_cast<std::size_t>(players) ||
               (processes.size() < 2 && players_.size() < 64)) {
            players_.emplace_back();
            clients_.push_back(connect(players_.back()));
            processes.insert(players_.back().process);
        }
    }
    ~DrawLoad() { finish(); }

    void start() {
        // A write to a connection a killed server dropped is an error of that call.
        ::signal(SIGPIPE, SIG_IGN);
        for (int i = 0; i < static_cast<int>(players_.size()); ++i)
            threads_.emplace_back([this, i] { play(i); });
    }
    // Until every player saw `more` draws succeed beyond what it had, or a minute passed.
    bool waitForEach(int more) {
        std::unique_lock lock(mutex_);
        std::vector<int> targets;
        for (const auto& p : players_)
            targets.push_back(p.seen + more);
        return progress_.wait_for(lock, std::chrono::minutes(1), [&] {
            for (std::size_t i = 0; i < players_.size(); ++i)
                if (players_[i].seen < targets[i] && players_[i].refused == 0) return false;
            return true;
        });
    }
    void finish() {
        stop_ = true;
        for (auto& t : threads_)
            t.join();
        threads_.clear();
    }
    const std::vector<Player>& players() const { return players_; }
    int seen() const {
        int n = 0;
        for (const auto& p : players_)
            n += p.seen;
        return n;
    }
    int cards() const {
        int n = 0;
        for (const auto& p : players_)
            n += p.cards;
        return n;
    }

  private:
    std::unique_ptr<TestClient> connect(Player& player) {
        auto client = std::make_unique<TestClient>(port_, certificate_, kResources);
        if (player.process.empty()) {
            player.process = header(client->get("/api/Health"), "X-Pallix-Process");
            const TestReply login = client->call("Login", Object{{"SystemInfo", Object{}},
                                                                 {"SocialPlatformId", ""},
                                                                 {"SocialPlatformType", 1}});
            if (code(login) == 0) player.session = login.inner->find("SessionId")->asString();
        }
        return client;
    }

    void play(int index) {
        Player& player = players_[static_cast<std::size_t>(index)];
        auto client = std::move(clients_[static_cast<std::size_t>(index)]);
        const Object draw{{"Thame", "74c8c73b74005cb2bb1d2f78304f565d"}, {"DrawType", 1}};
        for (int call = 0; !stop_; ++call) {
            std::string key = std::string("p").append(std::to_string(index));
            key.append("-").append(std::to_string(call));
            for (;;) {
                client->callKey(key);
                const TestReply r = client->call("Draw", draw, player.session);
                const int result = code(r);
                const std::lock_guard lock(mutex_);
                if (result == 0) {
                    ++player.seen;
                    player.cards += static_cast<int>(
                        r.inner->find("Result")->asObject().find("DrawCard")->asArray().size());
                    break;
                }
                if (result != 2 && r.status != 0) {
                    ++player.refused;
                    progress_.notify_all();
                    return;
                }
                ++player.retried;
                if (r.status == 0) client = connect(player);
            }
            progress_.notify_all();
        }
    }

    int port_;
    std::string certificate_;
    std::mutex mutex_;
    std::condition_variable progress_;
    std::vector<Player> players_;
    std::vector<std::unique_ptr<TestClient>> clients_;  // each player's first connection
    std::vector<std::thread> threads_;
    std::atomic<bool> stop_{false};
};

// Every draw the players saw succeed is in the store, exactly once, and whole.
void expectTheStoreHoldsWhatThePlayersSaw(const testing::TestStore& store, const DrawLoad& load) {
    for (const auto& p : load.players())
        EXPECT_EQ(p.refused, 0) << "a player served by " << p.process;
    const auto totals = store.totals();
    EXPECT_EQ(totals.draws, load.seen());
    EXPECT_EQ(totals.spent, load.seen() * kTenCost);
    EXPECT_EQ(totals.cardsDrawn, load.cards());
    EXPECT_EQ(totals.cardsOwned, load.cards());
    EXPECT_EQ(totals.drawCounts, load.cards());
}

class SeveralProcesses : public ::testing::TestWithParam<StoreChoice::Kind> {
  protected:
    void start(std::int64_t coins = kCoins) {
        startServers(dir_.path(), store_.spec(), coins, server_);
    }

    void TearDown() override { stopServers(server_); }

    // A device on a connection of its own, and the process that serves it.
    struct Device {
        std::unique_ptr<TestClient> client;
        std::string process;
    };
    Device device() {
        Device d{std::make_unique<TestClient>(server_.port, server_.certificate, kResources), ""};
        const TestReply health = d.client->get("/api/Health");
        EXPECT_EQ(health.status, 204);
        EXPECT_EQ(header(health, "X-Pallix-Store"), kindName(GetParam()));
        d.process = header(health, "X-Pallix-Process");
        return d;
    }
    // Devices until both processes serve some (the kernel spreads connections by their ports).
    std::vector<Device> devicesOnBothProcesses(int atLeast) {
        std::vector<Device> devices;
        std::set<std::string> processes;
        while (devices.size() < static_cast<std::size_t>(atLeast) ||
               (processes.size() < 2 && devices.size() < 200)) {
            devices.push_back(device());
            processes.insert(devices.back().process);
        }
        EXPECT_EQ(processes.size(), 2u);
        return devices;
    }

    int admin(const std::vector<std::string>& command) {
        std::ostringstream out, err;
        return runAdminCommand(parseStore(store_.spec(), dir_.path()), command, out, err);
    }

    TestDir dir_;
    testing::TestStore store_{GetParam(), dir_.path()};
    ServerProcess server_;
};

INSTANTIATE_TEST_SUITE_P(Stores, SeveralProcesses, testing::kStores, testing::storeName);

TEST_P(SeveralProcesses, AnAdminSwitchReachesEveryProcessAtItsNextCall) {
    start();
    auto devices = devicesOnBothProcesses(8);
    const Object launch{{"EngineVersion", "2018.2"}, {"SystemInfo", Object{}}};
    ASSERT_EQ(admin({"maintenance", "on"}), 0);
    for (auto& d : devices)
        EXPECT_EQ(code(d.client->call("Launch", launch)), 5) << "process " << d.process;
    ASSERT_EQ(admin({"maintenance", "off"}), 0);
    ASSERT_EQ(admin({"supported-version", "1.3.0.0"}), 0);
    for (auto& d : devices)
        EXPECT_EQ(code(d.client->call("Launch", launch, "", "1.2.4.0")), 6) << d.process;
}

TEST_P(SeveralProcesses, SixteenDevicesOfOneLinkedAccountSpendItsCoinsOnce) {
    start();
    auto devices = devicesOnBothProcesses(kDevices);
    const int count = static_cast<int>(devices.size());
    std::vector<std::string> sessions;
    for (auto& d : devices) {
        const TestReply login =
            d.client->call("Login", Object{{"SystemInfo", Object{}},
                                           {"SocialPlatformId", "linked-account"},
                                           {"SocialPlatformType", 1}});
        ASSERT_EQ(code(login), 0);
        sessions.push_back(login.inner->find("SessionId")->asString());
    }
    // Each device draws with a session another process made: sessions hold at every process.
    const auto madeElsewhere = [&](int i) {
        for (int j = 0; j < count; ++j)
            if (devices[j].process != devices[i].process) return sessions[j];
        return sessions[i];
    };
    std::vector<int> granted(count, 0), cards(count, 0), other(count, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i, session = madeElsewhere(i)] {
            const Object draw{{"Thame", "74c8c73b74005cb2bb1d2f78304f565d"}, {"DrawType", 1}};
            for (;;) {
                const TestReply r = devices[i].client->call("Draw", draw, session);
                const int result = code(r);
                if (result == 13) return;  // not enough coins: they are spent
                if (result != 0) {
                    ++other[i];
                    return;
                }
                ++granted[i];
                cards[i] += static_cast<int>(
                    r.inner->find("Result")->asObject().find("DrawCard")->asArray().size());
            }
        });
    }
    for (auto& t : threads)
        t.join();
    int grantedAll = 0, cardsAll = 0;
    for (int i = 0; i < count; ++i) {
        grantedAll += granted[i];
        cardsAll += cards[i];
        EXPECT_EQ(other[i], 0) << "device " << i;
    }
    EXPECT_EQ(grantedAll, kCoins / kTenCost);
    const auto totals = store_.totals();
    EXPECT_EQ(totals.draws, grantedAll);
    EXPECT_EQ(totals.spent, kCoins);
    EXPECT_EQ(totals.cardsDrawn, cardsAll);
    EXPECT_EQ(totals.cardsOwned, cardsAll);
    EXPECT_EQ(totals.drawCounts, cardsAll);
    const TestReply after = devices[0].client->call("Login",
                                                    Object{{"SystemInfo", Object{}},
                                                           {"SocialPlatformId", "linked-account"},
                                                           {"SocialPlatformType", 1}},
                                                    sessions[0]);
    EXPECT_EQ(
        after.inner->find("Result")->asObject().find("User")->asObject().find("Coin")->asInteger(),
        0);
}

// One of two processes killed during a load: the other keeps serving its players throughout,
// the killed one is started again, and the store holds every draw a player saw succeed.
TEST_P(SeveralProcesses, AKilledProcessLeavesTheOtherServingAndLosesNoSeenDraw) {
    start(1'000'000'000);
    DrawLoad load(server_.port, server_.certificate, 12);
    load.start();
    ASSERT_TRUE(load.waitForEach(3));
    std::set<std::string> processes;
    for (const auto& p : load.players())
        processes.insert(p.process);
    ASSERT_EQ(processes.size(), 2u) << "the kernel gave every connection to one process";
    const std::string victim = *processes.begin();
    ASSERT_EQ(kill(std::stoi(victim), SIGKILL), 0);
    ASSERT_TRUE(load.waitForEach(5));
    load.finish();
    for (const auto& p : load.players()) {
        if (p.process != victim) {
            EXPECT_EQ(p.retried, 0) << "a player of the other process";
        }
    }
    expectTheStoreHoldsWhatThePlayersSaw(store_, load);
    std::ifstream err(dir_.path() / "stderr.txt");
    std::stringstream log;
    log << err.rdbuf();
    EXPECT_NE(log.str().find("event=process_restarted"), std::string::npos) << log.str();
}

// PostgreSQL restarted (as after a crash) under a load: calls meanwhile answer 2, which the app
// tries again; the servers connect anew and nothing a player saw is lost.
TEST(PostgresqlRestart, TheServersConnectAgainAndLoseNoSeenDraw) {
    const auto cluster = testing::PostgresCluster::create();
    TestDir dir;
    testing::TestStore store(StoreChoice::Kind::Postgresql, dir.path(), *cluster);
    ServerProcess server;
    startServers(dir.path(), store.spec(), 1'000'000'000, server);
    {
        DrawLoad load(server.port, server.certificate, 8);
        load.start();
        ASSERT_TRUE(load.waitForEach(3));
        cluster->stop("immediate");
        cluster->start();
        ASSERT_TRUE(load.waitForEach(5));
        load.finish();
        int retried = 0;
        for (const auto& p : load.players())
            retried += p.retried;
        RecordProperty("retried", retried);
        expectTheStoreHoldsWhatThePlayersSaw(store, load);
    }
    stopServers(server);
}

// Servers started side by side share a port only when each asks to; one that does not is
// refused the port in use rather than quietly taking part of its connections.
TEST(ReusePort, ServersSideBySideShareThePortOnlyWhenAsked) {
    TestDir dir;
    const auto start = [&](const std::vector<std::string>& more) {
        return launchServer(PALLIX_SERVER_EXECUTABLE, dir.path(), kResources, more);
    };
    ServerProcess first = start({"--reuse-port"});
    ASSERT_GT(first.port, 0);
    const std::string port = std::to_string(first.port);
    ServerProcess second = start({"--port", port, "--reuse-port"});
    EXPECT_EQ(second.port, first.port);
    ServerProcess alone = start({"--port", port});
    EXPECT_EQ(alone.port, 0);
    const int refused = alone.wait();
    EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 1) << refused;
    for (const ServerProcess* server : {&first, &second}) {
        if (server->pid <= 0) continue;
        kill(server->pid, SIGTERM);
        EXPECT_TRUE(WIFEXITED(server->wait()));
    }
}

int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Servers started at once on a new data directory make one certificate and one admin token
// between them, and every one of them serves those.
TEST(ReusePort, ServersStartedTogetherOnANewDirectoryShareOneCertificateAndToken) {
    TestDir dir;
    const auto data = dir.path() / "data";
    const std::string port = std::to_string(freePort());
    std::vector<ServerProcess> servers(4);
    // Stopped however the test ends: a server left running would outlive the test binary.
    struct StopAll {
        std::vector<ServerProcess>& servers;
        ~StopAll() {
            for (const auto& server : servers) {
                if (server.pid <= 0) continue;
                kill(server.pid, SIGTERM);
                EXPECT_TRUE(WIFEXITED(server.wait()));
            }
        }
    } stopAll{servers};
    std::vector<StartingServer> starting;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        starting.push_back(spawnServer(PALLIX_SERVER_EXECUTABLE, data, kResources,
                                       {"--port", port, "--reuse-port"}));
        servers[i].pid = starting.back().pid;
    }
    for (std::size_t i = 0; i < servers.size(); ++i)
        servers[i] = awaitListening(starting[i]);
    for (const auto& server : servers)
        ASSERT_EQ(std::to_string(server.port), port);
    std::set<std::string> processes;
    for (int i = 0; i < 32; ++i) {
        TestClient c(servers[0].port, data / "tls" / "server.crt", kResources);
        const TestReply health = c.get("/api/Health");
        EXPECT_EQ(health.status, 204) << "connection " << i;
        processes.insert(header(health, "X-Pallix-Process"));
    }
    EXPECT_GE(processes.size(), 2u);
    std::ostringstream out, err;
    EXPECT_EQ(runAdminCommand(parseStore("", data), {"status"}, out, err), 0) << err.str();
}

}  // namespace
}  // namespace pallix::server

// pallix-server --processes 2 on each store: one port, switches that reach every process, and
// the draws of one linked account from sixteen devices spread over both, each coin spent once.

#include "server/process_group.h"

#include <fstream>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>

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

class SeveralProcesses : public ::testing::TestWithParam<StoreChoice::Kind> {
  protected:
    void SetUp() override {
        // Coins come back too slowly to count during the test.
        std::ofstream(dir_.path() / "rules.json")
            << R"({"InitialCoin": )" << kCoins << R"(, "MaxCoin": )" << kCoins << R"(, "TenCost": )"
            << kTenCost << R"(, "CoinTime": 100000000})";
        server_ = launchServer(PALLIX_SERVER_EXECUTABLE, dir_.path(), kResources,
                               {"--store", store_.spec(), "--processes", "2"});
        ASSERT_GT(server_.port, 0);
    }

    void TearDown() override {
        if (server_.pid <= 0) return;
        kill(server_.pid, SIGTERM);
        const int status = server_.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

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
        return runAdminCommand(dir_.path(), command, out, err);
    }

    TestDir dir_;
    testing::TestStore store_{GetParam(), dir_.path()};
    ServerProcess server_;
};

INSTANTIATE_TEST_SUITE_P(Stores, SeveralProcesses, testing::kStores, testing::storeName);

TEST_P(SeveralProcesses, AnAdminSwitchReachesEveryProcessAtItsNextCall) {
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
    auto devices = devicesOnBothProcesses(kDevices);
    devices.resize(kDevices);
    std::vector<std::string> sessions;
    for (auto& d : devices) {
        const TestReply login =
            d.client->call("Login", Object{{"SystemInfo", Object{}},
                                           {"SocialPlatformId", "linked-account"},
                                           {"SocialPlatformType", 1}});
        ASSERT_EQ(code(login), 0);
        sessions.push_back(login.inner->find("SessionId")->asString());
    }
    std::vector<int> granted(kDevices, 0), cards(kDevices, 0), other(kDevices, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kDevices; ++i) {
        threads.emplace_back([&, i] {
            const Object draw{{"Thame", "74c8c73b74005cb2bb1d2f78304f565d"}, {"DrawType", 1}};
            for (;;) {
                const TestReply r = devices[i].client->call("Draw", draw, sessions[i]);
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
    for (int i = 0; i < kDevices; ++i) {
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

}  // namespace
}  // namespace pallix::server

// The executable as an operator runs it: it prints its certificate and address, serves, and
// stops cleanly on SIGINT and SIGTERM.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/crypto/self_signed_certificate.h"
#include "server/test_client.h"
#include "server/test_dir.h"
#include "server/test_server_process.h"
#include "server/test_stores.h"

namespace pallix::server {
namespace {

const std::filesystem::path kResources = PALLIX_SERVER_TEST_RESOURCES;

class PallixServerExecutable : public ::testing::TestWithParam<StoreChoice::Kind> {
  protected:
    // The server on a data directory, its store of the test's kind there.
    ServerProcess launch(const testing::TestStore& store, const std::filesystem::path& dataDir) {
        return launchServer(PALLIX_SERVER_EXECUTABLE, dataDir, kResources,
                            {"--store", store.spec()});
    }
};

INSTANTIATE_TEST_SUITE_P(Stores, PallixServerExecutable, testing::kStores, testing::storeName);

TEST_P(PallixServerExecutable, ServesAndStopsCleanlyOnEitherSignal) {
    for (int signal : {SIGTERM, SIGINT}) {
        TestDir dir;
        const testing::TestStore store(GetParam(), dir.path());
        const ServerProcess server = launch(store, dir.path());
        ASSERT_GT(server.port, 0);
        ASSERT_EQ(server.certificate, (dir.path() / "tls" / "server.crt").string());

        {
            // Clients close their connections here; a kept-alive one would hold the shutdown
            // for the keep-alive time.
            TestClient c(server.port, server.certificate, kResources);
            const TestReply login =
                c.call("Login", platform::json::Object{{"SystemInfo", platform::json::Object{}},
                                                       {"SocialPlatformId", ""},
                                                       {"SocialPlatformType", 1}});
            ASSERT_TRUE(login.inner) << login.status;
            EXPECT_EQ(login.inner->find("ResultCode")->asInteger(), 0);

            // Another self-signed certificate is no trust anchor for this server.
            const auto strangerCa = dir.path() / "stranger.crt";
            platform::crypto::SelfSignedCertificate::make().writeFiles(strangerCa,
                                                                       dir.path() / "stranger.key");
            TestClient stranger(server.port, strangerCa, kResources);
            EXPECT_EQ(stranger.call("Launch", platform::json::Object{}).status, 0);
        }

        kill(server.pid, signal);
        const int status = server.wait();
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::ifstream err(dir.path() / "stderr.txt");
        std::stringstream log;
        log << err.rdbuf();
        EXPECT_NE(log.str().find("event=stop"), std::string::npos) << log.str();
    }
}

// A server killed right after a draw committed: the repeat of that call after the restart is
// answered from the database, not drawn and charged again.
TEST_P(PallixServerExecutable, AKeptAnswerOutlivesAKillAfterItsCommit) {
    TestDir dir;
    const testing::TestStore store(GetParam(), dir.path());
    using platform::json::Object;
    const Object drawData{{"Thame", "74c8c73b74005cb2bb1d2f78304f565d"}, {"DrawType", 1}};
    ServerProcess server = launch(store, dir.path());
    ASSERT_GT(server.port, 0);
    std::string sessionId;
    Object answered;
    {
        TestClient c(server.port, server.certificate, kResources);
        const TestReply login = c.call(
            "Login",
            Object{{"SystemInfo", Object{}}, {"SocialPlatformId", ""}, {"SocialPlatformType", 1}});
        ASSERT_TRUE(login.inner);
        sessionId = login.inner->find("SessionId")->asString();
        c.callKey("00000000000000000000000000000007");
        const TestReply drawn = c.call("Draw", drawData, sessionId);
        ASSERT_TRUE(drawn.inner);
        ASSERT_EQ(drawn.inner->find("ResultCode")->asInteger(), 0);
        answered = drawn.inner->find("Result")->asObject();
    }
    kill(server.pid, SIGKILL);
    server.wait();

    server = launch(store, dir.path());
    ASSERT_GT(server.port, 0);
    {
        TestClient c(server.port, server.certificate, kResources);
        c.callKey("00000000000000000000000000000007");
        const TestReply again = c.call("Draw", drawData, sessionId);
        ASSERT_TRUE(again.inner);
        EXPECT_EQ(again.inner->find("ResultCode")->asInteger(), 0);
        EXPECT_EQ(again.inner->find("Result")->asObject(), answered);
        EXPECT_EQ(answered.find("User")->asObject().find("Coin")->asInteger(), 20);
    }
    kill(server.pid, SIGTERM);
    EXPECT_TRUE(WIFEXITED(server.wait()));
}

// SIGTERM with a drain delay: the health endpoint says 503 at once, so that a balancer takes
// the host out, while calls on open connections are still answered and told to close; then
// the server stops accepting and ends cleanly.
TEST_P(PallixServerExecutable, SigtermDrainsHealthGoesFirstCallsStillAnswered) {
    TestDir dir;
    const testing::TestStore store(GetParam(), dir.path());
    using platform::json::Object;
    const ServerProcess server = launchServer(PALLIX_SERVER_EXECUTABLE, dir.path(), kResources,
                                              {"--store", store.spec(), "--drain-delay", "3000"});
    ASSERT_GT(server.port, 0);
    TestClient c(server.port, server.certificate, kResources);
    const Object login{
        {"SystemInfo", Object{}}, {"SocialPlatformId", ""}, {"SocialPlatformType", 1}};
    ASSERT_EQ(c.call("Login", login).inner->find("ResultCode")->asInteger(), 0);
    EXPECT_EQ(c.get("/api/Health").status, 204);
    EXPECT_EQ(c.get("/api/Ready").status, 204);

    kill(server.pid, SIGTERM);
    // The signal is taken up on the server's own time: bounded, 2 s at most.
    int health = 204;
    for (int i = 0; i < 200 && health == 204; ++i) {
        TestClient probe(server.port, server.certificate, kResources);
        health = probe.get("/api/Health").status;
        if (health == 204) usleep(10'000);
    }
    EXPECT_EQ(health, 503);
    {
        TestClient probe(server.port, server.certificate, kResources);
        EXPECT_EQ(probe.get("/api/Ready").status, 503);
    }
    TestClient during(server.port, server.certificate, kResources);
    const TestReply answered = during.call("Login", login);
    ASSERT_TRUE(answered.inner) << answered.status;
    EXPECT_EQ(answered.inner->find("ResultCode")->asInteger(), 0);
    const auto connection = answered.headers.find("Connection");
    ASSERT_NE(connection, answered.headers.end());
    EXPECT_EQ(connection->second, "close");

    const int status = server.wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    TestClient after(server.port, server.certificate, kResources);
    EXPECT_EQ(after.get("/api/Health").status, 0);  // nobody listens any more
}

}  // namespace
}  // namespace pallix::server

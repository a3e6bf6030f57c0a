#include "bot/player_pool.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/game_server.h"
#include "server/test_dir.h"

namespace Pallix::Bot {
namespace {

using platform::json::Object;

Object call(bool ok, double ms) {
    return Object{{"call", "draw"}, {"ok", ok}, {"ms", ms}};
}

TEST(LoadSummaryTest, CountsCallsAndTakesNearestRankPercentiles) {
    std::vector<Object> calls;
    for (int i = 100; i >= 1; --i)  // out of order on purpose
        calls.push_back(call(i % 10 != 0, i));
    const Object summary = LoadSummary(calls, 4);
    EXPECT_EQ(summary.find("calls")->asInteger(), 100);
    EXPECT_EQ(summary.find("failed")->asInteger(), 10);
    EXPECT_DOUBLE_EQ(summary.find("callsPerSecond")->asDouble(), 25);
    const Object& latency = summary.find("latencyMs")->asObject();
    EXPECT_DOUBLE_EQ(latency.find("p50")->asDouble(), 50);
    EXPECT_DOUBLE_EQ(latency.find("p90")->asDouble(), 90);
    EXPECT_DOUBLE_EQ(latency.find("p99")->asDouble(), 99);
    EXPECT_DOUBLE_EQ(latency.find("max")->asDouble(), 100);

    const Object one = LoadSummary({call(true, 7)}, 0);
    EXPECT_DOUBLE_EQ(one.find("latencyMs")->asObject().find("p99")->asDouble(), 7);
    EXPECT_DOUBLE_EQ(one.find("callsPerSecond")->asDouble(), 0);
    const Object none = LoadSummary({}, 1);
    EXPECT_EQ(none.find("calls")->asInteger(), 0);
    EXPECT_DOUBLE_EQ(none.find("latencyMs")->asObject().find("max")->asDouble(), 0);
}

// The executable itself, so that its players are forked from a process with no threads.
TEST(PlayersTest, EachPlayerIsANewAccountAndTheSummaryCountsEveryCall) {
    pallix::server::TestDir serverDir, stateDir;
    pallix::server::ServerOptions options;
    options.dataDir = serverDir.path();
    options.resourcesDir = PALLIX_BOT_TEST_RESOURCES;
    options.port = 0;
    options.threads = 8;
    options.logSink = [](const std::string&) {};
    pallix::server::GameServer server(std::move(options));
    server.start();

    const std::string command = std::string(PALLIX_BOT_EXECUTABLE) +
                                " --server https://127.0.0.1:" + std::to_string(server.port()) +
                                "/api --ca-file " + server.certificatePath().string() +
                                " --resources " + PALLIX_BOT_TEST_RESOURCES + " --state " +
                                stateDir.path().string() + " --players 3 play 2 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_TRUE(pipe);
    std::vector<Object> lines;
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, pipe.get()))
        lines.push_back(platform::json::parse(buffer).asObject());
    const int status = ::pclose(pipe.release());
    server.stop();

    EXPECT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 3u * 4 + 1);  // launch, login, two draws each, then the summary
    std::set<std::string> users;
    std::set<std::int64_t> players;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].find("ok")->asBool()) << platform::json::write(lines[i]);
        players.insert(lines[i].find("player")->asInteger());
        if (const auto* user = lines[i].find("userId")) users.insert(user->asString());
    }
    EXPECT_EQ(players, (std::set<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(users.size(), 3u);
    const Object& summary = lines.back();
    EXPECT_EQ(summary.find("calls")->asInteger(), 12);
    EXPECT_EQ(summary.find("failed")->asInteger(), 0);
    EXPECT_EQ(summary.find("players")->asInteger(), 3);
}

}  // namespace
}  // namespace Pallix::Bot

#include "bot/player_pool.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/game_server.h"
#include "server/test_dir.h"

namespace Pallix::Bot {
namespace {

using platform::json::Object;

Object call(std::string_view kind, bool ok, double ms, double end) {
    return Object{{"call", std::string(kind)}, {"ok", ok}, {"ms", ms}, {"end", end}};
}

TEST(LoadSummaryTest, FiguresOfEachKindOfCall) {
    std::vector<Object> calls;
    // A hundred draws with latencies 1..100 ms, out of order, the first starting at 1,000 ms
    // and the last ending at 5,000 ms; every tenth one failed.
    for (int i = 100; i >= 1; --i)
        calls.push_back(call("draw", i % 10 != 0, i, i == 100 ? 5000 : 1000 + i));
    calls.push_back(call("floor", true, 2, 6000));
    calls.push_back(call("floor", true, 4, 6002));

    const Object summary = LoadSummary(calls, 9);
    EXPECT_EQ(summary.find("calls")->asInteger(), 102);
    EXPECT_EQ(summary.find("failed")->asInteger(), 10);
    const Object& draws = summary.find("draw")->asObject();
    EXPECT_EQ(draws.find("calls")->asInteger(), 100);
    EXPECT_EQ(draws.find("failed")->asInteger(), 10);
    EXPECT_DOUBLE_EQ(draws.find("perSecond")->asDouble(), 100 / 4.0);
    const Object& latency = draws.find("latencyMs")->asObject();
    EXPECT_DOUBLE_EQ(latency.find("p50")->asDouble(), 50);
    EXPECT_DOUBLE_EQ(latency.find("p90")->asDouble(), 90);
    EXPECT_DOUBLE_EQ(latency.find("p99")->asDouble(), 99);
    EXPECT_DOUBLE_EQ(latency.find("max")->asDouble(), 100);
    // The floor's span runs from 5,998 to 6,002 ms.
    const Object& floor = summary.find("floor")->asObject();
    EXPECT_DOUBLE_EQ(floor.find("perSecond")->asDouble(), 2 / 0.004);
    EXPECT_DOUBLE_EQ(floor.find("latencyMs")->asObject().find("p50")->asDouble(), 2);
}

TEST(LoadSummaryTest, FewOrUntimedCallsGiveNoRate) {
    struct Case {
        const char* name;
        std::vector<Object> calls;
        double perSecond;
        double p99;
    };
    const Case cases[] = {
        {"none", {}, 0, 0},
        {"one", {call("draw", true, 7, 100)}, 1 / 0.007, 7},
        {"no end", {Object{{"call", "draw"}, {"ok", true}, {"ms", 3.0}}}, 0, 3},
        {"no latency", {Object{{"call", "draw"}, {"ok", false}}}, 0, 0},
    };
    for (const Case& c : cases) {
        const Object figures = CallFigures(c.calls);
        EXPECT_DOUBLE_EQ(figures.find("perSecond")->asDouble(), c.perSecond) << c.name;
        EXPECT_DOUBLE_EQ(figures.find("latencyMs")->asObject().find("p99")->asDouble(), c.p99)
            << c.name;
    }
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
    // Launch, login, two draws and two floor posts each, then the summary.
    ASSERT_EQ(lines.size(), 3u * 6 + 1);
    std::set<std::string> users;
    std::set<std::int64_t> players;
    double lastDrawEnd = 0;
    double firstFloorEnd = 1e300;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].find("ok")->asBool()) << platform::json::write(lines[i]);
        players.insert(lines[i].find("player")->asInteger());
        if (const auto* user = lines[i].find("userId")) users.insert(user->asString());
        const std::string kind = lines[i].find("call")->asString();
        const double end = lines[i].find("end")->asDouble();
        if (kind == "draw") lastDrawEnd = std::max(lastDrawEnd, end);
        if (kind == "floor") firstFloorEnd = std::min(firstFloorEnd, end);
    }
    // No floor post runs while a player still draws.
    EXPECT_LT(lastDrawEnd, firstFloorEnd);
    EXPECT_EQ(players, (std::set<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(users.size(), 3u);
    const Object& summary = lines.back();
    EXPECT_EQ(summary.find("calls")->asInteger(), 18);
    EXPECT_EQ(summary.find("failed")->asInteger(), 0);
    EXPECT_EQ(summary.find("draw")->asObject().find("calls")->asInteger(), 6);
    EXPECT_EQ(summary.find("floor")->asObject().find("calls")->asInteger(), 6);
    EXPECT_EQ(summary.find("players")->asInteger(), 3);
}

}  // namespace
}  // namespace Pallix::Bot

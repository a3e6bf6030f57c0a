/*
 * Checks the figures of a load run at two levels. The LoadSummaryTest cases hand LoadSummary and
 * CallFigures lines built in memory and compare counts, rates and percentiles. The PlayersTest
 * cases start a game server inside the test, run the bot executable against it through a pipe, and
 * parse each line it prints. The server has to be up before the bot runs, because its port and
 * certificate path go into the command line. The shared-account case also opens the server's
 * database once the server has stopped and compares it with what the players reported.
 */
#include "bot/player_pool.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/game_server.h"
#include "server/sqlite_connection.h"
#include "server/test_dir.h"

namespace Pallix::Bot {
namespace {

using platform::json::Object;

// A call's start is not stored but follows from the others: a call with ms 2 and end 6000 began at
// 5,998.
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

    // The 9 seconds match neither span below, so a rate computed from the run's length instead of
    // the calls' own span would fail.
    const Object summary = LoadSummary(calls, 9);
    EXPECT_EQ(summary.find("calls")->asInteger(), 102);
    EXPECT_EQ(summary.find("failed")->asInteger(), 10);
    const Object& draws = summary.find("draw")->asObject();
    EXPECT_EQ(draws.find("calls")->asInteger(), 100);
    EXPECT_EQ(draws.find("failed")->asInteger(), 10);
    // The draw with i = 100 runs from 4,900 to 5,000 ms and the other 99 all start at 1,000 (1000
    // + i less i), so the span is 4 seconds and the rate 25.
    EXPECT_DOUBLE_EQ(draws.find("perSecond")->asDouble(), 100 / 4.0);
    const Object& latency = draws.find("latencyMs")->asObject();
    EXPECT_DOUBLE_EQ(latency.find("p50")->asDouble(), 50);
    EXPECT_DOUBLE_EQ(latency.find("p90")->asDouble(), 90);
    EXPECT_DOUBLE_EQ(latency.find("p99")->asDouble(), 99);
    EXPECT_DOUBLE_EQ(latency.find("max")->asDouble(), 100);
    // The floor's span runs from 5,998 to 6,002 ms.
    const Object& floor = summary.find("floor")->asObject();
    EXPECT_DOUBLE_EQ(floor.find("perSecond")->asDouble(), 2 / 0.004);
    // Nearest rank picks a value that occurred: of 2 and 4 the 50th percentile is the first, 2,
    // not the mean 3.
    EXPECT_DOUBLE_EQ(floor.find("latencyMs")->asObject().find("p50")->asDouble(), 2);
}

TEST(LoadSummaryTest, FewOrUntimedCallsGiveNoRate) {
    struct Case {
        const char* name;
        std::vector<Object> calls;
        double perSecond;
        double p99;
    };
    // A rate needs both "end" and "ms", a percentile only "ms". One call of 7 ms spans 0.007
    // seconds; the line without "end" has rate 0 yet keeps its latency of 3.
    const Case cases[] = {
        {"none", {}, 0, 0},
        {"one", {call("draw", true, 7, 100)}, 1 / 0.007, 7},
        {"no end", {Object{{"call", "draw"}, {"ok", true}, {"ms", 3.0}}}, 0, 3},
        {"no latency", {Object{{"call", "draw"}, {"ok", false}}}, 0, 0},
    };
    for (const Case& c : cases) {
        // The members are dereferenced unchecked, so even an empty set of calls must give
        // "perSecond" and "latencyMs", with zeros in them.
        const Object figures = CallFigures(c.calls);
        EXPECT_DOUBLE_EQ(figures.find("perSecond")->asDouble(), c.perSecond) << c.name;
        EXPECT_DOUBLE_EQ(figures.find("latencyMs")->asObject().find("p99")->asDouble(), c.p99)
            << c.name;
    }
}

// The executable itself, so that its players are forked from a process with no threads: its
// lines, and its exit status as pclose gives it.
struct BotRun {
    std::vector<Object> lines;
    // Stays -1 when the pipe cannot be opened, so such a run cannot pass for an exit status of 0.
    int status = -1;
};

// The arguments reach the shell unquoted, which is what splits "--players 3 play 2" into separate
// words. The server must already be started. Only standard output is read, and each line of it
// must be a JSON object.
BotRun runBot(const pallix::server::GameServer& server, const std::filesystem::path& state,
              const std::string& arguments) {
    const std::string command = std::string(PALLIX_BOT_EXECUTABLE) +
                                " --server https://127.0.0.1:" + std::to_string(server.port()) +
                                "/api --ca-file " + server.certificatePath().string() +
                                " --resources " + PALLIX_BOT_TEST_RESOURCES + " --state " +
                                state.string() + " " + arguments + " 2>/dev/null";
    BotRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    // A line has to fit in 8,191 characters; fgets would return a longer one in pieces, each
    // parsed as a document of its own.
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.lines.push_back(platform::json::parse(buffer).asObject());
    // pclose waits for the bot to end, so no player's parent process is still running when the
    // caller looks at the result.
    run.status = ::pclose(pipe);
    return run;
}

std::unique_ptr<pallix::server::GameServer> startServer(const std::filesystem::path& dataDir) {
    pallix::server::ServerOptions options;
    options.dataDir = dataDir;
    options.resourcesDir = PALLIX_BOT_TEST_RESOURCES;
    // Port 0 lets the system choose a free one; runBot asks the server for the number, which is
    // why start comes before the return.
    options.port = 0;
    options.threads = 20;
    options.logSink = [](const std::string&) {};
    auto server = std::make_unique<pallix::server::GameServer>(std::move(options));
    server->start();
    return server;
}

// The executable itself, so that its players are forked from a process with no threads.
TEST(PlayersTest, EachPlayerIsANewAccountAndTheSummaryCountsEveryCall) {
    // Declared before the server, so both directories are destroyed after it.
    pallix::server::TestDir serverDir, stateDir;
    const auto server = startServer(serverDir.path());
    const BotRun run = runBot(*server, stateDir.path(), "--players 3 play 2");
    server->stop();
    const int status = run.status;
    const std::vector<Object>& lines = run.lines;

    EXPECT_EQ(status, 0);
    // Launch, login, two draws and two floor posts each, then the summary.
    ASSERT_EQ(lines.size(), 3u * 6 + 1);
    std::set<std::string> users;
    std::set<std::int64_t> players;
    // The starting values give way to the first draw and floor line. Without any such line the
    // comparison below would hold by itself; the counts of 6 in the summary cover that case.
    double lastDrawEnd = 0;
    double firstFloorEnd = 1e300;
    // The last line is the summary, which has no single call to check, so the loop stops one short
    // of it.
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
    // Three different user ids show that no two players shared an account.
    EXPECT_EQ(users.size(), 3u);
    const Object& summary = lines.back();
    EXPECT_EQ(summary.find("calls")->asInteger(), 18);
    EXPECT_EQ(summary.find("failed")->asInteger(), 0);
    EXPECT_EQ(summary.find("draw")->asObject().find("calls")->asInteger(), 6);
    EXPECT_EQ(summary.find("floor")->asObject().find("calls")->asInteger(), 6);
    EXPECT_EQ(summary.find("players")->asInteger(), 3);
}

// Sixteen devices signed in to one linked account draw at once with coins for five draws:
// exactly five get their cards, the others are refused for want of coins, and no coin is
// spent twice.
TEST(PlayersTest, SixteenDevicesOfOneLinkedAccountSpendItsCoinsOnce) {
    pallix::server::TestDir serverDir, stateDir;
    // The temporary stream closes at the end of this statement, so the rules are written out
    // before the server starts. No coin may come back during the test, or a sixth draw could
    // succeed.
    std::ofstream(serverDir.path() / "rules.json")
        << R"({"InitialCoin": 50, "MaxCoin": 50, "CoinTime": 1000000})";
    const auto server = startServer(serverDir.path());
    // The exit status goes unchecked here, as eleven of the sixteen players are meant to have
    // their draw refused.
    const BotRun run =
        runBot(*server, stateDir.path(), "--platform-id g-linked --players 16 play 1");

    std::set<std::string> users;
    int drawn = 0, refused = 0;
    std::int64_t lowest = 50, cards = 0;
    for (const Object& line : run.lines) {
        if (line.find("summary")) continue;
        const std::string kind = line.find("call")->asString();
        if (kind == "login") {
            // Stops the test at a failed login, because the next line dereferences the user id.
            ASSERT_TRUE(line.find("ok")->asBool()) << platform::json::write(line);
            users.insert(line.find("userId")->asString());
        }
        if (kind != "draw") continue;
        if (line.find("ok")->asBool()) {
            ++drawn;
            // The players' lines come in no fixed order, so the smallest balance is kept: 50 coins
            // over five draws fall to 40, 30, 20, 10 and 0.
            lowest = std::min(lowest, line.find("coins")->asInteger());
            cards += static_cast<std::int64_t>(line.find("cards")->asArray().size());
        } else {
            const Object& error = line.find("error")->asObject();
            // A refusal with any other code fails the test, though it is still counted as refused.
            EXPECT_EQ(error.find("resultCode")->asInteger(), 13) << platform::json::write(line);
            ++refused;
        }
    }
    EXPECT_EQ(users.size(), 1u) << "every device reaches the one linked account";
    EXPECT_EQ(drawn, 5);
    EXPECT_EQ(refused, 11);
    EXPECT_EQ(lowest, 0);

    // Another device of the same account finds the coins gone.
    const BotRun after = runBot(*server, stateDir.path() / "late", "--platform-id g-linked login");
    // The late login above still needs the server; the queries below read its database after it
    // has stopped.
    server->stop();
    ASSERT_EQ(after.lines.size(), 1u);
    EXPECT_EQ(after.lines[0].find("coins")->asInteger(), 0);
    EXPECT_EQ(after.lines[0].find("userId")->asString(), *users.begin());

    // The account holds exactly the cards of the five draws.
    pallix::server::SqliteConnection db(serverDir.path() / "pallix.db");
    // SUM over no rows is NULL; COALESCE turns that into 0, so an empty table shows up as a wrong
    // number.
    auto held = db.query("SELECT COALESCE(SUM(count), 0) FROM cards");
    ASSERT_TRUE(held.step());
    EXPECT_EQ(held.integer(0), cards);
    auto logged = db.query("SELECT COUNT(*), COALESCE(SUM(card_count), 0) FROM draws");
    ASSERT_TRUE(logged.step());
    EXPECT_EQ(logged.integer(0), 5);
    // The cards the bots reported, the cards held and the draw log must all give the same total.
    EXPECT_EQ(logged.integer(1), cards);
}

}  // namespace
}  // namespace Pallix::Bot

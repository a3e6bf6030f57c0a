#include "bot/bot_client.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/core/game_config.h"
#include "app/state/gv.h"
#include "bot/bot_settings.h"
#include "platform/engine/clock.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/json/reader.h"
#include "platform/net/test_server.h"
#include "platform/net/web_request.h"
#include "server/admin_client.h"
#include "server/game_server.h"
#include "server/server_clock.h"
#include "server/test_dir.h"

namespace Pallix::Bot {
namespace {

using pallix::server::GameServer;
using pallix::server::ServerOptions;
using pallix::server::TestDir;
using platform::net::testing::ServedRequest;
using platform::net::testing::ServedResponse;

// Puts back what ApplySettings changes for the whole process.
class SavedSettings {
  public:
    // The values are copied on construction, so the object must exist before the first
    // ApplySettings call.
    SavedSettings()
        : server_(GameConfig::Game_Server_Url),
          assets_(GameConfig::Asset_Server_Url),
          caFile_(platform::net::WebRequest::defaultCaFile()),
          resources_(platform::Resources::root()) {}
    // The two environment variables are not saved: they are removed, whatever they held before.
    ~SavedSettings() {
        GameConfig::Game_Server_Url = server_;
        GameConfig::Asset_Server_Url = assets_;
        platform::net::WebRequest::setDefaultCaFile(caFile_);
        platform::Resources::setRoot(resources_);
        ::unsetenv("PALLIX_DATA_DIR");
        ::unsetenv("PALLIX_CACHE_DIR");
    }

  private:
    std::string server_, assets_;
    std::filesystem::path caFile_, resources_;
};

class BotClientTest : public ::testing::Test {
  protected:
    BotClientTest() { startServer(); }
    ~BotClientTest() override {
        // The client goes first, so that its engine is not left running against a stopped server.
        // `server` is null when a test has already shut it down.
        client.reset();
        if (server) server->stop();
    }

    void startServer() {
        ServerOptions options;
        options.dataDir = serverDir.path();
        options.resourcesDir = PALLIX_BOT_TEST_RESOURCES;
        options.port = 0;
        options.threads = 4;
        options.clock = &serverClock;
        options.logSink = [](const std::string&) {};
        server = std::make_unique<GameServer>(std::move(options));
        server->start();

        const std::string base = "https://127.0.0.1:" + std::to_string(server->port());
        bot.serverUrl = base + "/api";
        bot.assetsUrl = base + "/assets/";
        bot.caFile = server->certificatePath().string();
        bot.resourcesDir = PALLIX_BOT_TEST_RESOURCES;
        bot.stateDir = stateDir.path().string();
        ApplySettings(bot);
    }
    void restartServerWithContent() {
        server->stop();
        server.reset();
        // The bundles and catalogue the content tool built for these tests (two cards a theme).
        std::filesystem::copy(PALLIX_BOT_TEST_CONTENT, serverDir.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        startServer();
    }

    BotClient& newClient() {
        client.reset();
        client.emplace();
        return *client;
    }
    BotClient& newClient(platform::Clock& clock) {
        client.reset();
        client.emplace(clock);
        return *client;
    }
    int admin(const std::vector<std::string>& command) {
        std::ostringstream out, err;
        return pallix::server::runAdminCommand(pallix::server::parseStore("", serverDir.path()),
                                               command, out, err);
    }

    // A missing or non-integer member records a failure and gives -1, so the test goes on and its
    // other expectations are still checked.
    static std::int64_t integer(const CallReport& report, std::string_view key) {
        const auto* value = report.line.find(key);
        if (!value || !value->isInteger()) {
            ADD_FAILURE() << "no integer " << key << " in " << report.text();
            return -1;
        }
        return value->asInteger();
    }
    // Gives "" for a report without an error, so one comparison covers both success and the
    // expected failure.
    static std::string errorClass(const CallReport& report) {
        const auto* error = report.line.find("error");
        if (!error || !error->isObject()) return "";
        const auto* name = error->asObject().find("class");
        return name && name->isString() ? name->asString() : "";
    }

    // Members are destroyed in reverse order, so this one, declared first, restores the settings
    // after the client, the server and the directories are gone. It is also built before the
    // constructor's body applies new settings.
    SavedSettings saved;
    pallix::server::ManualServerClock serverClock;
    TestDir serverDir;
    TestDir stateDir;
    std::unique_ptr<GameServer> server;
    BotOptions bot;
    std::optional<BotClient> client;
};

TEST_F(BotClientTest, LaunchLoginAndAPaidDrawCostTenCoins) {
    BotClient& player = newClient();
    const CallReport launch = player.Launch();
    ASSERT_TRUE(launch.ok) << launch.text();
    EXPECT_EQ(integer(launch, "resultCode"), 0);

    const CallReport login = player.Login();
    ASSERT_TRUE(login.ok) << login.text();
    const std::int64_t before = integer(login, "coins");
    // The draw below costs ten coins, so the rest of the test means nothing with fewer.
    ASSERT_GE(before, 10);
    EXPECT_FALSE(player.State().SessionId().empty());

    const CallReport draw = player.Draw(1, false);
    ASSERT_TRUE(draw.ok) << draw.text();
    // Two separate paths are checked: the report reads the answer itself, while gv got its count
    // through keepCoins.
    EXPECT_EQ(integer(draw, "coins"), before - 10);
    EXPECT_EQ(player.State().Coin().value(), before - 10);
    ASSERT_NE(draw.line.find("cards"), nullptr);
    // Ten cards, and up to two bonus cards.
    const std::size_t cards = draw.line.find("cards")->asArray().size();
    EXPECT_GE(cards, 10u);
    EXPECT_LE(cards, 12u);

    // The printed line is one JSON document with the same content.
    const std::string text = draw.text();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Parsing the text must give back equal members, so no value may change its kind on the way,
    // such as an integer becoming a real number.
    EXPECT_EQ(platform::json::parse(text).asObject(), draw.line);
}

TEST_F(BotClientTest, PlayStopsAtTheDrawTheCoinsNoLongerCover) {
    std::vector<CallReport> reports;
    // Five draws are asked for, which would make seven reports if the coins sufficed. The fourth
    // draw fails and the fifth is never tried, so 2 + 3 + 1 = 6 remain.
    Command play{CommandKind::Play, 1, 5, false};
    EXPECT_FALSE(newClient().Run(play, [&](const CallReport& r) { reports.push_back(r); }));
    // Launch, login, three draws from thirty coins, then the failure - and nothing after it.
    ASSERT_EQ(reports.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(reports[i].ok) << reports[i].text();
    EXPECT_FALSE(reports[5].ok);
    EXPECT_EQ(errorClass(reports[5]), "NotEnoughCoinException") << reports[5].text();
    const auto* error = reports[5].line.find("error");
    ASSERT_TRUE(error && error->isObject());
    // A failed call carries the server's code inside its error object, whereas a successful one
    // has resultCode on the line itself.
    const auto* code = error->asObject().find("resultCode");
    ASSERT_TRUE(code && code->isInteger());
    EXPECT_EQ(code->asInteger(), 13);
}

TEST_F(BotClientTest, TheStateDirectoryKeepsThePlayerAcrossRuns) {
    const CallReport first = newClient().Login();
    ASSERT_TRUE(first.ok) << first.text();
    // This client has not logged in and its gv is new, so the draw can succeed only with the
    // session the first client left in the state directory.
    ASSERT_TRUE(newClient().Draw(1, false).ok);

    const CallReport again = newClient().Login();
    ASSERT_TRUE(again.ok) << again.text();
    EXPECT_EQ(again.line.find("userId")->asString(), first.line.find("userId")->asString());
    // The server's clock stands still in this test, so no coin is recovered between the two logins
    // and the difference is exactly the one draw.
    EXPECT_EQ(integer(again, "coins"), integer(first, "coins") - 10);
}

TEST_F(BotClientTest, ADrawWithoutASessionEndsInTheSessionNotice) {
    std::vector<CallReport> reports;
    // The state directory is empty, so there is no session to fall back on. Three draws are
    // requested, but the first failure ends the run with a single report.
    EXPECT_FALSE(newClient().Run(Command{CommandKind::Draw, 1, 3, false},
                                 [&](const CallReport& r) { reports.push_back(r); }));
    ASSERT_EQ(reports.size(), 1u);
    // No exception reaches the bot here; the class name comes from the caption of the logged
    // notice.
    EXPECT_EQ(errorClass(reports[0]), "SessionTimeoutException") << reports[0].text();
}

TEST_F(BotClientTest, TheCoinsTheAppShowsAgreeWithTheServerAsBothClocksMove) {
    platform::ManualClock appClock;
    BotClient& player = newClient(appClock);
    ASSERT_TRUE(player.Login().ok);
    const CallReport first = player.Draw(1, false);
    ASSERT_TRUE(first.ok) << first.text();
    // A new player has 30 coins, which is also the cap, so this draw leaves 20 and starts the
    // recovery that the steps follow.
    ASSERT_EQ(integer(first, "coins"), 20);

    // Both clocks move on by `seconds`; the app's count must be the one expected, before and
    // after a login brings the server's record. A draw then spends from the count the server
    // holds, which must be that same number.
    struct Step {
        std::int64_t seconds;
        int coins;
        bool drawAfter;
    };
    // One coin returns every 300 s. After 1 + 298 + 1 s the count is 21, and at 750 s it is 22
    // with 150 s left over; the draw leaves 12, and 150 s more make 13. At 1200 s it is 14. The
    // long step would add 333 coins but stops at 30; that draw leaves 20, and the next coin takes
    // a full 300 s from there.
    const Step steps[] = {
        {1, 20, false},   {298, 20, false}, {1, 21, false},
        {450, 22, true},  {150, 13, false},  // the 150 s into the next coin survive the spending
        {299, 13, false}, {1, 14, false},   {100'000, 30, true},  // spent at the cap
        {299, 20, false}, {1, 21, false},
    };
    std::int64_t elapsed = 0;
    for (const Step& step : steps) {
        elapsed += step.seconds;
        SCOPED_TRACE("at " + std::to_string(elapsed) + " s");
        // Both clocks must move by the same amount before anything is asked, or the app and the
        // server would count from different times.
        serverClock.advanceSeconds(step.seconds);
        appClock.advanceSeconds(static_cast<double>(step.seconds));
        // This frame lets the app reach its count alone, from the last record it was given and
        // before the server is asked.
        player.Frame();
        EXPECT_EQ(player.State().Coin().value(), step.coins) << "before asking";
        const CallReport login = player.Login();
        ASSERT_TRUE(login.ok) << login.text();
        // The login has replaced the record in gv, so the same number must now follow from the
        // server's figures.
        player.Frame();
        EXPECT_EQ(player.State().Coin().value(), step.coins) << "after the login";
        if (!step.drawAfter) continue;
        const CallReport draw = player.Draw(1, false);
        ASSERT_TRUE(draw.ok) << draw.text();
        // The server subtracts from its own count, so a server one coin off would show here even
        // if the app were right.
        EXPECT_EQ(integer(draw, "coins"), step.coins - 10);
        player.Frame();
        EXPECT_EQ(player.State().Coin().value(), step.coins - 10) << "after the draw";
    }
}

TEST_F(BotClientTest, AdminSwitchesReachThePlayersNextCall) {
    BotClient& player = newClient();
    ASSERT_TRUE(player.Login().ok);
    struct Case {
        std::vector<std::string> command;
        std::string failure;  // the class the next draw fails with, "" for none
    };
    const Case cases[] = {
        {{"maintenance", "on"}, "MaintenanceException"},
        {{"maintenance", "off"}, ""},
        {{"supported-version", "1.2.5.0"}, "VersionNotSupportedException"},
        {{"supported-version", "1.2.4.0"}, ""},
    };
    // A release build's main switches the log off; the notices must reach the bot all the same.
    const bool logWasOn = platform::Log::enabled();
    for (const bool logOn : {true, false}) {
        platform::Log::setEnabled(logOn);
        serverClock.advanceSeconds(3600);  // the coins of the draws before come back
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command.front() + " " + c.command.back() +
                         (logOn ? ", log on" : ", log off"));
            ASSERT_EQ(admin(c.command), 0);
            const CallReport draw = player.Draw(1, false);
            EXPECT_EQ(draw.ok, c.failure.empty()) << draw.text();
            EXPECT_EQ(errorClass(draw), c.failure) << draw.text();
        }
    }
    platform::Log::setEnabled(logWasOn);
}

TEST_F(BotClientTest, BundlesOpensEveryBundleOfTheTableAndTheCacheServesThemAgain) {
    restartServerWithContent();
    BotClient& player = newClient();
    std::vector<CallReport> reports;
    EXPECT_TRUE(player.Run(Command{CommandKind::Bundles},
                           [&](const CallReport& r) { reports.push_back(r); }));
    ASSERT_EQ(reports.size(), 19u);  // the launch and the 18 bundles
    for (const CallReport& report : reports)
        EXPECT_TRUE(report.ok) << report.text();
    // The launch report comes first and names as many bundles as there are bundle reports after
    // it.
    EXPECT_EQ(reports[0].line.find("bundles")->asArray().size(), 18u);
    const CallReport& thame = *std::find_if(reports.begin(), reports.end(), [](const auto& r) {
        // The launch report has no "name", so the pointer is tested before it is read.
        const auto* name = r.line.find("name");
        return name && name->asString() == "Thame_01";
    });
    EXPECT_EQ(integer(thame, "assets"), 5);  // a wallpaper and a button per card, a background

    // With the server gone only the cache can answer.
    server->stop();
    server.reset();
    // The table filled by the run above is still in this client, so the bundle can be looked up
    // without another launch.
    const CallReport cached = player.Bundle("Thame_01");
    EXPECT_TRUE(cached.ok) << cached.text();
    // The name is looked up in the table before any transfer starts, so this fails for the missing
    // entry and not for the missing server.
    EXPECT_EQ(errorClass(player.Bundle("NoSuchBundle")), "KeyNotFoundException");
}

// A peer that answers well-formed envelopes whose player record has members of the wrong kind.
// Each such answer is a failed call with its reason, never an abort of the process.
class HostileAnswerTest : public ::testing::Test {
  protected:
    HostileAnswerTest() {
        // Both paths answer with whatever `body` holds when the request arrives, so the routes are
        // set once and each case changes only the text. The request is not looked at, so a draw
        // needs no login first.
        for (const char* path : {"/api/Login", "/api/Draw"})
            peer.route("POST", path, [this](const ServedRequest&, ServedResponse& res) {
                std::lock_guard lock(mutex);
                res.body = body;
                res.contentType = "application/json";
            });
        peer.start();
        BotOptions options;
        options.serverUrl = peer.baseUrl() + "/api";
        options.resourcesDir = PALLIX_BOT_TEST_RESOURCES;
        options.stateDir = stateDir.path().string();
        ApplySettings(options);
    }
    void answer(const std::string& result) {
        // The lock keeps a request from reading the body while it is being replaced.
        std::lock_guard lock(mutex);
        // The envelope is well formed and reports result code 0, so the player record decides the
        // outcome. `result` is pasted in as it stands and must be a complete JSON value.
        body = R"({"Param": {"Version": "1.2.4.0", "Supported": "1.2.0.0", "ResultCode": 0,
                   "ServerTime": "2030-04-01T09:30:00", "SessionId": "s-1", "Result": )" +
               result + "}}";
    }

    SavedSettings saved;
    platform::net::testing::TrustedHttpsServer peer;  // outlives the client's engine
    TestDir stateDir;
    std::mutex mutex;
    std::string body;
};

TEST_F(HostileAnswerTest, APlayerRecordWithMembersOfTheWrongKindIsAFailedCall) {
    struct Case {
        const char* name;
        const char* call;  // "login" or "draw"
        const char* user;
        const char* cards = R"([{"OrderNo": 1}])";
        int coinTime = 300;
        const char* userCard = "[]";  // of a login
    };
    const Case cases[] = {
        {"login: a numeric Id", "login",
         R"({"Id": 4, "Coin": 30, "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})"},
        {"login: Coin as a real number", "login",
         R"({"Id": "u", "Coin": 30.0, "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})"},
        {"login: Coin as text", "login",
         R"({"Id": "u", "Coin": "30", "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})"},
        {"login: no date", "login",
         R"({"Id": "u", "Coin": 30, "MaxCoin": 30, "CoinLastUpdateDate": "the day before"})"},
        {"login: Coin missing", "login",
         R"({"Id": "u", "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})"},
        {"draw: a textual Id", "draw",
         R"({"Id": "4", "Coin": 20, "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})"},
        {"draw: MaxCoin null", "draw",
         R"({"Id": 4, "Coin": 20, "MaxCoin": null, "CoinLastUpdateDate": "2030-04-01T09:00:00"})"},
        {"draw: Coin missing", "draw",
         R"({"Id": 4, "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})"},
        // Well formed, but nothing the app could show.
        {"login: coins below 0", "login",
         R"({"Id": "u", "Coin": -5, "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})"},
        {"login: a negative coin time", "login",
         R"({"Id": "u", "Coin": 30, "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})",
         "", -300},
        {"draw: coins below 0", "draw",
         R"({"Id": 4, "Coin": -5, "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})"},
        {"login: counts of a card beyond the theme", "login",
         R"({"Id": "u", "Coin": 30, "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})",
         "", 300,
         R"([{"ThameId": "74C8C73B74005CB2BB1D2F78304F565D", "UserCardInfo": [1, 0], "DrawCount": 1},
             {"ThameId": "BD5D8D026EB38783FC84B0BC8CEC29FD", "UserCardInfo": [0, 2, 1],
              "DrawCount": 3}])"},
        {"draw: card number 0", "draw",
         R"({"Id": 4, "Coin": 20, "MaxCoin": 30, "CoinLastUpdateDate": "2030-04-01T09:00:00"})",
         R"([{"OrderNo": 0}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string call = c.call;
        answer(call == "login"
                   ? std::string(R"({"Information": [], "UserCard": )") + c.userCard +
                         R"(, "CoinTime": )" + std::to_string(c.coinTime) +
                         R"(, "UsableTweet": false, "IsFirstLogin": false, "User": )" + c.user + "}"
                   : std::string(R"({"Complete": false, "BonusChance": false,
                         "IncludeRare": false, "IncludeSecret": false, "DrawCard": )") +
                         c.cards + R"(, "User": )" + c.user + "}");
        std::vector<CallReport> reports;
        BotClient client;
        const Command command =
            call == "login" ? Command{CommandKind::Login} : Command{CommandKind::Draw, 1, 1, false};
        EXPECT_FALSE(client.Run(command, [&](const CallReport& r) { reports.push_back(r); }));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_FALSE(reports[0].ok);
        EXPECT_EQ(reports[0].line.find("call")->asString(), call);
        const auto* error = reports[0].line.find("error");
        ASSERT_TRUE(error && error->isObject()) << reports[0].text();
        const std::string errorClass = error->asObject().find("class")->asString();
        EXPECT_FALSE(errorClass.empty()) << reports[0].text();
        // The server has booked that draw: the app signs in again on this class.
        if (call == "draw") {
            EXPECT_EQ(errorClass, "MalformedDrawAnswer") << reports[0].text();
        }
    }
}

// pallix-bot run to its end: what it printed, and its peak memory.
struct BotRun {
    std::string out;
    long peakKilobytes = 0;
};

BotRun runBot(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (!std::freopen("/dev/null", "w", stderr)) ::_exit(127);
        std::vector<char*> argv{const_cast<char*>("pallix-bot")};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(PALLIX_BOT_EXECUTABLE, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    BotRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        run.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

// A peer that answers the launch with more than any answer can be: an endless body, or an
// error status with 50 MB behind it. The call fails naming why, in a line of bounded length,
// and the bot's peak memory stays that of a run against a peer that answers in a few bytes.
TEST(OversizedAnswerTest, AnEndlessAnswerOrAHugeErrorBodyIsAFailedCallOfBoundedText) {
    using platform::net::testing::StreamedResponse;
    struct Case {
        const char* name;
        StreamedResponse response;
        const char* says;
        const char* ends = "";
    };
    const std::uint64_t fifty = std::uint64_t{50} << 20;
    const Case cases[] = {
        {"a few bytes", {.status = 404, .bytes = 10}, "HTTP/1.1 404 Not Found xxxxxxxxxx"},
        {"endless", {}, "Response too large: over 262144 bytes"},
        {"50 MB error body",
         {.status = 500, .bytes = fifty, .fill = 'e'},
         "HTTP/1.1 500 Internal Server Error eeee"},
        {"50 MB error body, chunked",
         {.status = 503, .bytes = fifty, .declareLength = false, .fill = 'e'},
         "HTTP/1.1 503 Service Unavailable eeee"},
    };
    // The peer runs in a process of its own: a child's peak counts the image it was forked
    // from, which must not hold the peer's buffers.
    int toPeer[2], fromPeer[2];
    ASSERT_EQ(::pipe(toPeer), 0);
    ASSERT_EQ(::pipe(fromPeer), 0);
    const pid_t peerPid = ::fork();
    if (peerPid == 0) {
        ::close(toPeer[1]);
        ::close(fromPeer[0]);
        {
            platform::net::testing::TestServer peer;
            for (std::size_t i = 0; i < std::size(cases); ++i)
                peer.streamRoute("POST", "/" + std::to_string(i) + "/Launch", cases[i].response);
            peer.start();
            const int port = peer.port();
            if (::write(fromPeer[1], &port, sizeof port) != sizeof port) ::_exit(1);
            char end;
            while (::read(toPeer[0], &end, 1) < 0 && errno == EINTR) {
            }
        }
        ::_exit(0);
    }
    ::close(toPeer[0]);
    ::close(fromPeer[1]);
    int port = 0;
    ASSERT_EQ(::read(fromPeer[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    long normal = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        TestDir stateDir;
        const BotRun run =
            runBot({"--server", base + "/" + std::to_string(i), "--resources",
                    PALLIX_BOT_TEST_RESOURCES, "--state", stateDir.path().string(), "launch"});
        const auto report = platform::json::parse(run.out).asObject();
        EXPECT_FALSE(report.find("ok")->asBool()) << run.out;
        const auto* error = report.find("error");
        ASSERT_TRUE(error && error->isObject()) << run.out;
        const std::string message = error->asObject().find("message")->asString();
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find(c.ends), std::string::npos) << message;
        EXPECT_LT(run.out.size(), 700u) << run.out;
        if (i == 0)
            normal = run.peakKilobytes;
        else
            EXPECT_LT(run.peakKilobytes - normal, 16 * 1024)
                << "KB more at the peak than a normal run (" << normal << " KB)";
    }
    ::close(toPeer[1]);
    ::close(fromPeer[0]);
    ::waitpid(peerPid, nullptr, 0);
}

}  // namespace
}  // namespace Pallix::Bot

// The server killed with SIGKILL in the middle of a load of pallix-bot players, then started
// again on its data: every draw a player saw succeed is there, and the database holds nothing
// a player did not get but the one draw each player may have had in flight at the kill.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/sqlite_connection.h"
#include "server/test_dir.h"
#include "server/test_server_process.h"

namespace Pallix::Bot {
namespace {

using pallix::server::ServerProcess;
using pallix::server::TestDir;
using platform::json::Object;

constexpr std::int64_t kCoins = 1'000'000;
constexpr int kPlayers = 4;
constexpr int kDrawsBeforeKill = 40;

ServerProcess launch(const std::filesystem::path& dataDir) {
    return pallix::server::launchServer(PALLIX_SERVER_EXECUTABLE, dataDir,
                                        PALLIX_BOT_TEST_RESOURCES);
}

// pallix-bot with its lines on a pipe, read as they come.
class BotProcess {
  public:
    explicit BotProcess(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);  // its players with it, so that a failed test can end them all
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            if (!freopen("/dev/null", "w", stderr)) _exit(127);
            std::vector<char*> argv{const_cast<char*>("pallix-bot")};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(PALLIX_BOT_EXECUTABLE, argv.data());
            _exit(127);
        }
        close(out[1]);
        lines_ = fdopen(out[0], "r");
    }
    ~BotProcess() {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            finish();
        }
        if (lines_) fclose(lines_);
    }

    // The next line, or nothing at the end of the output.
    std::optional<Object> next() {
        char buffer[16384];
        if (!fgets(buffer, sizeof buffer, lines_)) return std::nullopt;
        return platform::json::parse(buffer).asObject();
    }
    int finish() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    FILE* lines_ = nullptr;
};

std::vector<std::string> botArgs(const ServerProcess& server, const std::filesystem::path& state,
                                 std::vector<std::string> command) {
    std::vector<std::string> args{"--server",         server.apiUrl(), "--ca-file",
                                  server.certificate, "--resources",   PALLIX_BOT_TEST_RESOURCES,
                                  "--state",          state.string()};
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

// What one player saw.
struct Seen {
    std::int64_t userId = 0;
    std::int64_t draws = 0;  // succeeded
    std::int64_t cards = 0;  // in the draws that succeeded
    std::int64_t lastCoins = kCoins;
};

bool succeeded(const Object& line) {
    const auto* ok = line.find("ok");
    return ok && ok->isBool() && ok->asBool();
}

std::int64_t single(pallix::server::SqliteConnection& db, const char* sql, std::int64_t player) {
    auto q = db.query(sql);
    q.bind(1, player);
    return q.step() ? q.integer(0) : -1;
}

TEST(KilledServer, KeepsEveryDrawItsPlayersSawAndNoHalfDraw) {
    TestDir dataDir, stateDir;
    std::ofstream(dataDir.path() / "rules.json")
        << R"({"InitialCoin": 1000000, "MaxCoin": 1000000, "CoinTime": 1000000})";
    ServerProcess server = launch(dataDir.path());
    ASSERT_GT(server.port, 0);

    std::map<std::int64_t, Seen> seen;  // by player number
    int drawsSeen = 0;
    bool killed = false;
    {
        BotProcess load(botArgs(server, stateDir.path(),
                                {"--players", std::to_string(kPlayers), "play", "100000"}));
        while (const auto line = load.next()) {
            if (line->find("summary")) continue;
            Seen& player = seen[line->find("player")->asInteger()];
            const std::string call = line->find("call")->asString();
            if (call == "login" && succeeded(*line))
                player.userId = std::stoll(line->find("userId")->asString());
            if (call == "draw" && succeeded(*line)) {
                ++player.draws;
                player.cards += static_cast<std::int64_t>(line->find("cards")->asArray().size());
                player.lastCoins = line->find("coins")->asInteger();
                if (++drawsSeen == kDrawsBeforeKill) {
                    ASSERT_EQ(kill(server.pid, SIGKILL), 0);
                    const int status = server.wait();
                    ASSERT_TRUE(WIFSIGNALED(status));
                    killed = true;
                }
            }
        }
        const int status = load.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the players must fail";
    }
    ASSERT_TRUE(killed) << "the load ended before the kill";
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kPlayers));

    // Started again, the server recovers its database and serves the players it had.
    const ServerProcess again = launch(dataDir.path());
    ASSERT_GT(again.port, 0);
    pallix::server::SqliteConnection db(dataDir.path() / "pallix.db");
    {
        auto check = db.query("PRAGMA integrity_check");
        ASSERT_TRUE(check.step());
        EXPECT_EQ(check.text(0), "ok");
    }
    for (const auto& [number, player] : seen) {
        SCOPED_TRACE("player " + std::to_string(number));
        ASSERT_GT(player.userId, 0);
        const std::int64_t id = player.userId;
        const std::int64_t draws =
            single(db, "SELECT COUNT(*) FROM draws WHERE player_id = ?1", id);
        const std::int64_t drawn =
            single(db, "SELECT COALESCE(SUM(card_count), 0) FROM draws WHERE player_id = ?1", id);
        // The answer of a draw committed just before the kill may never have arrived.
        EXPECT_GE(draws, player.draws);
        EXPECT_LE(draws, player.draws + 1);
        EXPECT_GE(drawn, player.cards);
        if (draws == player.draws) {
            EXPECT_EQ(drawn, player.cards);
        }
        // Coins, cards and counts all moved with every draw there, and only with those.
        EXPECT_EQ(single(db, "SELECT coin FROM players WHERE id = ?1", id), kCoins - 10 * draws);
        EXPECT_EQ(single(db, "SELECT COALESCE(SUM(count), 0) FROM cards WHERE player_id = ?1", id),
                  drawn);
        EXPECT_EQ(
            single(db, "SELECT COALESCE(SUM(draw_count), 0) FROM thame_draws WHERE player_id = ?1",
                   id),
            drawn);
    }

    // Each player signs in again with the session it kept and finds the coins it last saw, or
    // ten fewer for the draw it never heard back from.
    for (const auto& [number, player] : seen) {
        BotProcess login(
            botArgs(again, stateDir.path() / ("player-" + std::to_string(number)), {"login"}));
        const auto line = login.next();
        ASSERT_TRUE(line);
        ASSERT_TRUE(succeeded(*line)) << platform::json::write(*line);
        EXPECT_EQ(std::stoll(line->find("userId")->asString()), player.userId);
        const std::int64_t coins = line->find("coins")->asInteger();
        EXPECT_TRUE(coins == player.lastCoins || coins == player.lastCoins - 10) << coins;
        EXPECT_EQ(login.finish(), 0);
    }
    kill(again.pid, SIGTERM);
    again.wait();
}

}  // namespace
}  // namespace Pallix::Bot

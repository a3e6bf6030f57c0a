#include "bot/player_pool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bot/bot_client.h"
#include "bot/bot_settings.h"
#include "bot/call_report.h"
#include "platform/engine/clock.h"
#include "platform/json/reader.h"

namespace Pallix::Bot {
namespace {

using platform::json::Object;

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The child's whole life: one player in its own directory, its lines into `fd`.
[[noreturn]] void runPlayer(const BotOptions& options, int index, int fd) {
    int status = 2;
    try {
        BotOptions mine = options;
        mine.players = 1;
        mine.stateDir =
            (std::filesystem::path(*options.stateDir) / ("player-" + std::to_string(index)))
                .string();
        ApplySettings(mine);
        BotClient client;
        const bool ok = client.Run(
            mine.command, [fd](const CallReport& report) { writeAll(fd, report.text() + "\n"); });
        status = ok ? 0 : 1;
    } catch (...) {
        writeAll(fd, Failed("player", std::current_exception()).text() + "\n");
    }
    ::close(fd);
    ::_exit(status);
}

struct Player {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // a line not yet complete
};

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto rank =
        static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

Object LoadSummary(const std::vector<Object>& calls, double seconds) {
    std::vector<double> ms;
    std::int64_t failed = 0;
    for (const Object& call : calls) {
        const auto* ok = call.find("ok");
        if (!ok || !ok->isBool() || !ok->asBool()) ++failed;
        const auto* took = call.find("ms");
        if (took && took->isDouble()) ms.push_back(took->asDouble());
    }
    std::sort(ms.begin(), ms.end());
    return Object{
        {"summary", true},
        {"calls", static_cast<std::int64_t>(calls.size())},
        {"failed", failed},
        {"seconds", seconds},
        {"callsPerSecond", seconds > 0 ? static_cast<double>(calls.size()) / seconds : 0.0},
        {"latencyMs", Object{{"p50", percentile(ms, 50)},
                             {"p90", percentile(ms, 90)},
                             {"p99", percentile(ms, 99)},
                             {"max", ms.empty() ? 0.0 : ms.back()}}},
    };
}

bool RunPlayers(const BotOptions& options, std::ostream& out) {
    if (!options.stateDir) throw UsageError("--players needs --state");
    platform::RealClock clock;
    const auto start = clock.monotonic();
    out.flush();  // nothing buffered may be written twice by the children

    std::vector<Player> players;
    bool ok = true;
    for (int i = 1; i <= options.players; ++i) {
        int ends[2];
        if (::pipe(ends) != 0) {
            ok = false;
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            runPlayer(options, i, ends[1]);
        }
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            ok = false;
            break;
        }
        players.push_back(Player{pid, ends[0], {}});
    }

    std::vector<Object> calls;
    auto relay = [&](std::size_t index, std::string_view line) {
        Object call;
        try {
            call = platform::json::parse(line).asObject();
        } catch (const std::exception&) {
            call = Failed("player", "BadLine", std::string(line)).line;
        }
        call.set("player", static_cast<std::int64_t>(index + 1));
        out << CallReport{true, call}.text() << "\n";
        calls.push_back(std::move(call));
    };
    std::size_t open = players.size();
    while (open > 0) {
        std::vector<pollfd> fds;
        std::vector<std::size_t> owners;
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (players[i].fd < 0) continue;
            fds.push_back(pollfd{players[i].fd, POLLIN, 0});
            owners.push_back(i);
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (fds[k].revents == 0) continue;
            Player& player = players[owners[k]];
            char buffer[4096];
            const ssize_t n = ::read(player.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (!player.pending.empty()) relay(owners[k], player.pending);
                ::close(player.fd);
                player.fd = -1;
                --open;
                continue;
            }
            player.pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = player.pending.find('\n')) != std::string::npos;) {
                relay(owners[k], std::string_view(player.pending).substr(0, end));
                player.pending.erase(0, end + 1);
            }
        }
    }
    for (Player& player : players) {
        if (player.fd >= 0) ::close(player.fd);
        int status = 0;
        while (::waitpid(player.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    const std::chrono::duration<double> took = clock.monotonic() - start;
    Object summary = LoadSummary(calls, took.count());
    summary.set("players", static_cast<std::int64_t>(options.players));
    out << CallReport{true, summary}.text() << std::endl;
    return ok;
}

}  // namespace Pallix::Bot

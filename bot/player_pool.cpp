/*
 * Runs one command as several players at once, each a forked child with its own state directory,
 * and sums up their calls. Children write their reports as JSON lines into pipes; RunPlayers polls
 * these, cuts the bytes into lines, adds the player's number, prints them and keeps them for
 * LoadSummary. A draw or play command has a second phase: a child that succeeded reports ready and
 * blocks on a second pipe until the parent releases the waiting children together to make their
 * floor calls.
 */
#include "bot/player_pool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include <poll.h>
#include <signal.h>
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

// A child's word that its first phase is over; never relayed.
constexpr std::string_view ReadyCall = "ready";

// A write may take only part of the text, so the loop goes on with the rest. With SIGPIPE ignored,
// a pipe whose reader is gone gives false here instead of ending the process.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// True when a byte came; false when the parent closed its end (or is gone).
bool awaitByte(int fd) {
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        return n == 1;
    }
}

// CallFigures compares these times across children, so their clocks must count from the same
// origin.
double monotonicMs(const platform::Clock& clock) {
    return std::chrono::duration<double, std::milli>(clock.monotonic()).count();
}

// How many floor posts follow the command: one for each draw call.
int floorCount(const Command& command) {
    const bool draws = command.kind == CommandKind::Play || command.kind == CommandKind::Draw;
    return draws ? command.count : 0;
}

// The child's whole life: one player in its own directory, its lines into `out`, the word to
// start the floor phase from `go`.
[[noreturn]] void runPlayer(const BotOptions& options, int index, int out, int go) {
    // Stays 2 when something throws; a run that ends normally sets 0 or 1. Any status but 0 makes
    // RunPlayers return false.
    int status = 2;
    try {
        BotOptions mine = options;
        mine.players = 1;
        // With the state directory "st", player 2 gets "st/player-2".
        mine.stateDir =
            (std::filesystem::path(*options.stateDir) / ("player-" + std::to_string(index)))
                .string();
        ApplySettings(mine);
        BotClient client;
        if (mine.platformId) client.PlatformId(*mine.platformId);
        platform::RealClock clock;
        const auto relay = [&](const CallReport& report) {
            CallReport stamped = report;
            // Taken when the report arrives; CallFigures subtracts "ms" from it to find when the
            // call began.
            stamped.line.set("end", monotonicMs(clock));
            writeAll(out, stamped.text() + "\n");
        };
        bool ok = client.Run(mine.command, relay);
        // A player whose command failed skips the floor phase and exits. That closes its pipe, so
        // the others do not wait for it.
        if (ok && floorCount(mine.command) > 0) {
            writeAll(out, Succeeded(ReadyCall).text() + "\n");
            if (awaitByte(go))
                ok = client.Run(Command{CommandKind::Floor, 1, floorCount(mine.command)}, relay);
        }
        status = ok ? 0 : 1;
    } catch (...) {
        // The child is a copy of the parent, so an exception must not unwind into RunPlayers,
        // which would then go on in two processes. For the same reason the function ends with
        // _exit, which skips exit handlers and stream buffers inherited from the parent.
        writeAll(out, Failed("player", std::current_exception()).text() + "\n");
    }
    ::close(out);
    ::close(go);
    ::_exit(status);
}

struct Player {
    pid_t pid = -1;
    int lines = -1;  // the child's lines, read here
    int go = -1;     // the word to start the floor phase, written here
    bool ready = false;
    std::string pending;  // a line not yet complete
};

// Nearest-rank percentile of ascending values. With four values, p50 gives rank 2 and so index 1,
// and p99 gives ceil(3.96) = 4, the last one. The clamp keeps the rank inside the list.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto rank =
        static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// NaN stands for a missing or non-numeric member, so that a real 0 stays distinct from no value.
double number(const Object& line, std::string_view key) {
    const auto* value = line.find(key);
    if (!value) return std::numeric_limits<double>::quiet_NaN();
    if (value->isDouble()) return value->asDouble();
    if (value->isInteger()) return static_cast<double>(value->asInteger());
    return std::numeric_limits<double>::quiet_NaN();
}

// A missing or non-boolean "ok" counts as a failure.
bool succeeded(const Object& line) {
    const auto* ok = line.find("ok");
    return ok && ok->isBool() && ok->asBool();
}

// Forks the players; a player that cannot be started ends the forking and fails the run.
std::vector<Player> startPlayers(const BotOptions& options, bool& ok) {
    std::vector<Player> players;
    for (int i = 1; i <= options.players; ++i) {
        int lines[2];
        int go[2];
        if (::pipe(lines) != 0) {
            ok = false;
            break;
        }
        if (::pipe(go) != 0) {
            ::close(lines[0]);
            ::close(lines[1]);
            ok = false;
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(lines[0]);
            ::close(go[1]);
            // The fork also copied the parent's pipe ends for earlier players. If this child kept
            // a write end of an earlier "go" pipe, that player would not see the pipe close when
            // the parent closes its own end.
            for (const Player& earlier : players) {
                ::close(earlier.lines);
                ::close(earlier.go);
            }
            runPlayer(options, i, lines[1], go[0]);
        }
        ::close(lines[1]);
        ::close(go[0]);
        if (pid < 0) {
            ::close(lines[0]);
            ::close(go[1]);
            // Players already started stay in the list and still run to their end; only the
            // overall result turns false.
            ok = false;
            break;
        }
        players.push_back(Player{pid, lines[0], go[1]});
    }
    return players;
}

}  // namespace

// Calls without "ms" count as calls and failures but add no latency. The rate covers the time from
// the earliest start to the latest end: ends at 1500 and 3000 with "ms" of 500 and 1000 give 1000
// to 3000, so two calls in 2 seconds, or 1 per second.
Object CallFigures(const std::vector<Object>& calls) {
    std::vector<double> ms;
    std::int64_t failed = 0;
    // The infinities make the first real time win. If no call has both times, last stays below
    // first and the rate comes out as 0.
    double first = std::numeric_limits<double>::infinity();
    double last = -std::numeric_limits<double>::infinity();
    for (const Object& call : calls) {
        if (!succeeded(call)) ++failed;
        const double took = number(call, "ms");
        if (std::isnan(took)) continue;
        ms.push_back(took);
        const double end = number(call, "end");
        if (std::isnan(end)) continue;
        first = std::min(first, end - took);
        last = std::max(last, end);
    }
    std::sort(ms.begin(), ms.end());
    const double span = last > first ? (last - first) / 1000 : 0;
    return Object{
        {"calls", static_cast<std::int64_t>(calls.size())},
        {"failed", failed},
        {"perSecond", span > 0 ? static_cast<double>(calls.size()) / span : 0.0},
        {"latencyMs", Object{{"p50", percentile(ms, 50)},
                             {"p90", percentile(ms, 90)},
                             {"p99", percentile(ms, 99)},
                             {"max", ms.empty() ? 0.0 : ms.back()}}},
    };
}

Object LoadSummary(const std::vector<Object>& calls, double seconds) {
    // The map is ordered, so the kinds are added to the summary by name.
    std::map<std::string, std::vector<Object>> byKind;
    std::int64_t failed = 0;
    for (const Object& call : calls) {
        if (!succeeded(call)) ++failed;
        const auto* kind = call.find("call");
        byKind[kind && kind->isString() ? kind->asString() : "unknown"].push_back(call);
    }
    Object summary{
        {"summary", true},
        {"calls", static_cast<std::int64_t>(calls.size())},
        {"failed", failed},
        {"seconds", seconds},
    };
    for (const auto& [kind, lines] : byKind)
        summary.set(kind, CallFigures(lines));
    return summary;
}

bool RunPlayers(const BotOptions& options, std::ostream& out) {
    if (!options.stateDir) throw UsageError("--players needs --state");
    // A player that dies before its word to go must not take the run down with it.
    ::signal(SIGPIPE, SIG_IGN);
    platform::RealClock clock;
    const auto start = clock.monotonic();
    out.flush();  // nothing buffered may be written twice by the children

    bool ok = true;
    std::vector<Player> players = startPlayers(options, ok);
    std::vector<Object> calls;
    auto relay = [&](Player& player, std::size_t index, std::string_view line) {
        Object call;
        try {
            call = platform::json::parse(line).asObject();
        } catch (const std::exception&) {
            // A line that does not parse is kept as a failed call, so it shows up in the output
            // and the figures.
            call = Failed("player", "BadLine", std::string(line)).line;
        }
        const auto* kind = call.find("call");
        if (kind && kind->isString() && kind->asString() == ReadyCall) {
            player.ready = true;
            return;
        }
        // Numbered from 1, like the players' directories.
        call.set("player", static_cast<std::int64_t>(index + 1));
        // text() prints only the line, so the true given here does not reach the output.
        out << CallReport{true, call}.text() << "\n";
        calls.push_back(std::move(call));
    };
    auto closeGo = [](Player& player) {
        if (player.go >= 0) ::close(player.go);
        player.go = -1;
    };
    // The floor phase starts once no player is still in its first phase.
    bool floorStarted = false;
    auto startFloorWhenAllReady = [&] {
        if (floorStarted) return;
        // A player whose pipe has closed no longer counts, so one that failed early cannot hold up
        // the rest.
        for (const Player& player : players)
            if (player.lines >= 0 && !player.ready) return;
        floorStarted = true;
        for (Player& player : players) {
            // The byte stays readable in the pipe after this end is closed.
            if (player.go >= 0) writeAll(player.go, "g");
            closeGo(player);
        }
    };

    std::size_t open = players.size();
    while (open > 0) {
        // Rebuilt each round without the finished players, so positions in fds differ from those
        // in players and owners maps them back: with the first of three done, owners is {1, 2}.
        std::vector<pollfd> fds;
        std::vector<std::size_t> owners;
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (players[i].lines < 0) continue;
            fds.push_back(pollfd{players[i].lines, POLLIN, 0});
            owners.push_back(i);
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            // Tests for any event, not just POLLIN, because a closed pipe may report only a
            // hang-up, and the read must still happen to notice the end.
            if (fds[k].revents == 0) continue;
            const std::size_t index = owners[k];
            Player& player = players[index];
            char buffer[4096];
            const ssize_t n = ::read(player.lines, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // The output may end without a line feed; what is left is then relayed as a last
                // line.
                if (!player.pending.empty()) relay(player, index, player.pending);
                ::close(player.lines);
                player.lines = -1;
                closeGo(player);
                --open;
                continue;
            }
            player.pending.append(buffer, static_cast<std::size_t>(n));
            // A read can end in mid-line or hold several lines. "A\nB" relays "A" and keeps "B"
            // for the next read. The view points into pending, so the erase has to come after the
            // relay.
            for (std::size_t end; (end = player.pending.find('\n')) != std::string::npos;) {
                relay(player, index, std::string_view(player.pending).substr(0, end));
                player.pending.erase(0, end + 1);
            }
        }
        // Runs after closed pipes are handled too, since a player's end may be what the others
        // were waiting for.
        startFloorWhenAllReady();
    }
    for (Player& player : players) {
        // Pipes are still open here only if poll failed. Closing them before waitpid matters: a
        // child blocked on its "go" pipe would otherwise never exit, and the wait would not
        // return.
        if (player.lines >= 0) ::close(player.lines);
        closeGo(player);
        int status = 0;
        while (::waitpid(player.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A child ended by a signal counts as failed, as does one with a nonzero status.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    const std::chrono::duration<double> took = clock.monotonic() - start;
    // The time runs from before the first fork until the last child has been waited for, so it
    // includes starting up and the pause between phases.
    Object summary = LoadSummary(calls, took.count());
    summary.set("players", static_cast<std::int64_t>(options.players));
    out << CallReport{true, summary}.text() << std::endl;
    return ok;
}

}  // namespace Pallix::Bot

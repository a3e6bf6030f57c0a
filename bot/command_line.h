#pragma once
// The bot's command line: where to connect, where to keep the player, and what to call.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Pallix::Bot {

enum class CommandKind { Launch, Login, Draw, Play, Bundles, Floor };

struct Command {
    CommandKind kind = CommandKind::Launch;
    int thame = 1;      // draw: the theme number
    int count = 1;      // draw, play and floor: how many calls
    bool free = false;  // draw: the free ten-card draw instead of the paid one
};

struct BotOptions {
    // Unset members keep the app's build settings.
    std::optional<std::string> serverUrl;
    std::optional<std::string> assetsUrl;
    std::optional<std::string> caFile;
    std::optional<std::string> resourcesDir;
    std::optional<std::string> stateDir;
    std::optional<std::string> platformId;  // signs in as the account linked to this id
    int players = 1;  // more than one needs stateDir: each player keeps its own store
    Command command;
};

// A command line the bot cannot run; the message says why.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// `args` without the program name. UsageError for an unknown option or command, a missing
// value, a count, theme or player number that is no positive number, or --players without
// --state.
BotOptions ParseCommandLine(const std::vector<std::string>& args);

inline constexpr const char* Usage =
    "usage: pallix-bot [--server URL] [--assets URL] [--ca-file FILE] [--resources DIR] "
    "[--state DIR] [--platform-id ID] [--players K] COMMAND\n"
    "commands: launch | login | draw THEME [COUNT] [--free] | play COUNT | bundles | floor COUNT\n";

}  // namespace Pallix::Bot

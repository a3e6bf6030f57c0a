// pallix-bot: runs one command of server calls as a headless player and prints one JSON line
// per call. Exit status: 0 all calls succeeded, 1 a call failed, 2 a bad command line.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "bot/bot_client.h"
#include "bot/bot_settings.h"
#include "bot/command_line.h"
#include "bot/player_pool.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"

int main(int argc, char** argv) {
    using namespace Pallix::Bot;
    platform::Log::setEnabled(platform::Application::logWanted());
    BotOptions options;
    try {
        options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        // The players apply their own settings, each with a directory of its own.
        if (options.players > 1) return RunPlayers(options, std::cout) ? 0 : 1;
        ApplySettings(options);
    } catch (const UsageError& e) {
        std::cerr << "pallix-bot: " << e.what() << "\n" << Usage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "pallix-bot: " << e.what() << "\n";
        return 2;
    }
    BotClient client;
    if (options.platformId) client.PlatformId(*options.platformId);
    const bool ok = client.Run(
        options.command, [](const CallReport& report) { std::cout << report.text() << std::endl; });
    return ok ? 0 : 1;
}

/*
 * Reads a command line in two parts. ParseCommandLine takes options up to the first argument that
 * does not begin with "--" and hands the rest to parseCommand, which treats the first word as the
 * command and checks the operands after it. Bad input in either part ends in a UsageError, so a
 * caller gets complete options or none.
 */
#include "bot/command_line.h"

#include <charconv>
#include <cstddef>
#include <limits>

namespace Pallix::Bot {
namespace {

// The whole text must be the number: for "1x" from_chars stops after the 1, so last differs from
// end. A number too large for int sets error, and "0" and "-1" parse but fail the test against 1.
int positiveNumber(const std::string& text, const char* what) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || value < 1)
        throw UsageError(std::string(what) + " must be a positive number: \"" + text + "\"");
    return value;
}

Command parseCommand(const std::vector<std::string>& words) {
    if (words.empty()) throw UsageError("no command given");
    const std::string& name = words.front();
    Command command;
    std::vector<std::string> operands;
    for (std::size_t i = 1; i < words.size(); ++i) {
        // The flag may stand anywhere after draw. For another command it counts as an operand, so
        // "play 2 --free" fails on the number of arguments.
        if (words[i] == "--free" && name == "draw")
            command.free = true;
        else
            operands.push_back(words[i]);
    }
    auto expectOperands = [&](std::size_t least, std::size_t most) {
        if (operands.size() < least || operands.size() > most)
            throw UsageError("wrong number of arguments for " + name);
    };
    if (name == "launch" || name == "login") {
        expectOperands(0, 0);
        command.kind = name == "launch" ? CommandKind::Launch : CommandKind::Login;
    } else if (name == "bundles") {
        expectOperands(0, 0);
        command.kind = CommandKind::Bundles;
    } else if (name == "draw") {
        // The count is checked first because operands[0] is then read without a test.
        expectOperands(1, 2);
        command.kind = CommandKind::Draw;
        command.thame = positiveNumber(operands[0], "THEME");
        if (operands.size() == 2) command.count = positiveNumber(operands[1], "COUNT");
    } else if (name == "play" || name == "floor") {
        expectOperands(1, 1);
        command.kind = name == "play" ? CommandKind::Play : CommandKind::Floor;
        command.count = positiveNumber(operands[0], "COUNT");
    } else {
        throw UsageError("unknown command: " + name);
    }
    return command;
}

}  // namespace

BotOptions ParseCommandLine(const std::vector<std::string>& args) {
    BotOptions options;
    // Pairs each flag with the member it fills, so one loop below serves them all.
    const std::pair<const char*, std::optional<std::string> BotOptions::*> valued[] = {
        {"--server", &BotOptions::serverUrl}, {"--assets", &BotOptions::assetsUrl},
        {"--ca-file", &BotOptions::caFile},   {"--resources", &BotOptions::resourcesDir},
        {"--state", &BotOptions::stateDir},   {"--platform-id", &BotOptions::platformId},
    };
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Searching from position 0 backwards can match only at the start, which makes this a
        // prefix test.
        if (arg.rfind("--", 0) != 0) break;
        if (arg == "--players") {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            options.players = positiveNumber(args[++i], "K");
            continue;
        }
        bool known = false;
        for (const auto& [flag, member] : valued) {
            if (arg != flag) continue;
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw UsageError(arg + " needs a value");
            options.*member = args[++i];
            known = true;
            break;
        }
        if (!known) throw UsageError("unknown option: " + arg);
    }
    // Tested after the loop so that --state and --players may come in either order.
    if (options.players > 1 && !options.stateDir)
        throw UsageError("--players needs --state for the players' own directories");
    options.command = parseCommand({args.begin() + static_cast<std::ptrdiff_t>(i), args.end()});
    return options;
}

}  // namespace Pallix::Bot

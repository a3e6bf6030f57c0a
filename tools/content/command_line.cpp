/*
 * Turns option and value pairs into a CommandLine, or into a message for the first fault met from
 * left to right. Directories are stored as given and numbers are only parsed, with no range check
 * here. A repeated option overwrites the earlier value.
 */
#include "tools/content/command_line.h"

#include <charconv>
#include <optional>

namespace Pallix::Content {
namespace {

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "4x"; an empty text or a number too large for int sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::variant<CommandLine, std::string> parseCommandLine(std::span<const std::string_view> args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg != "--out" && arg != "--stills" && arg != "--sounds" && arg != "--only" &&
            arg != "--cards")
            return "unknown option " + std::string(arg);
        if (i + 1 >= args.size()) return "missing value for " + std::string(arg);
        // The next argument is taken whatever it looks like: in "--out --cards", "--cards" becomes
        // the directory.
        const std::string_view value = args[++i];
        if (arg == "--out" || arg == "--stills" || arg == "--sounds") {
            (arg == "--out"      ? line.out
             : arg == "--stills" ? line.stills
                                 : line.sounds) = std::string(value);
            continue;
        }
        const auto n = number(value);
        if (!n) return "not a number for " + std::string(arg) + ": " + std::string(value);
        if (arg == "--only")
            line.options.onlyThame = *n;
        else
            line.options.cardCount = *n;
    }
    if (line.out.empty() && line.stills.empty() && line.sounds.empty())
        return std::string("--out DIR, --stills DIR or --sounds DIR is required");
    return line;
}

}  // namespace Pallix::Content

#pragma once
// The arguments of pallix-content: --out DIR, --stills DIR and/or --sounds DIR, [--only THEME]
// [--cards N].

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "tools/content/content_plan.h"

namespace Pallix::Content {

inline constexpr std::string_view kUsage =
    "usage: pallix-content [--out DIR] [--stills DIR] [--sounds DIR] [--only THEME] [--cards N]\n"
    "  (at least one of --out, --stills and --sounds)\n";

struct CommandLine {
    std::filesystem::path out;     // bundles and catalogue; empty: none
    std::filesystem::path stills;  // loose PNG files of the art; empty: none
    std::filesystem::path sounds;  // the game's sounds as WAVE files; empty: none
    ContentOptions options;
};

// The arguments after the program name; a message naming the fault when they are not usable.
// Ranges (theme 1 to 8, at least one card) are checked by planContent.
std::variant<CommandLine, std::string> parseCommandLine(std::span<const std::string_view> args);

}  // namespace Pallix::Content

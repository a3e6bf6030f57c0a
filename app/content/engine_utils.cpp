/*
 * Extracts major.minor from the engine's version text by a pattern search, then parses the matched
 * part.
 */
#include "app/content/engine_utils.h"

#include <regex>
#include <stdexcept>
#include <string>

namespace Pallix {

platform::json::Version EngineUtils::Version() {
    return VersionOf(kEngineVersionText);
}

platform::json::Version EngineUtils::VersionOf(std::string_view versionText) {
    // Static, so the pattern is compiled only once.
    static const std::regex majorMinor("[0-9]+\\.[0-9]+");
    const std::string text(versionText);
    std::smatch match;
    if (!std::regex_search(text, match, majorMinor))
        throw std::invalid_argument("no engine version in \"" + text + "\"");
    auto version = platform::json::Version::parse(match.str());
    // The pattern accepts any count of digits, so a match such as "99999999999.1" can still fail
    // to parse.
    if (!version) throw std::invalid_argument("engine version out of range: " + match.str());
    return *version;
}

}  // namespace Pallix

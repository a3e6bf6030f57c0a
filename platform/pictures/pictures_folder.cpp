/*
 * Finds the user's pictures directory from an override, then the user-dirs.dirs setting, then a
 * default under the home directory. path() works this out anew at each call, so a changed
 * environment, file or override counts from the next call on. fromUserDirs() does the parsing on
 * text and a home directory passed in, and touches neither files nor the environment.
 */
#include "platform/pictures/pictures_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace platform::pictures {
namespace {

// The one slot that setOverride() writes and path() reads; an empty path means no override.
std::filesystem::path& overrideDir() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path home() {
    const char* h = std::getenv("HOME");
    return h && *h ? std::filesystem::path(h) : std::filesystem::path("/tmp");
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Dropping '\r' lets files with CRLF line ends parse, since unquoted() needs the closing quote
    // to be the last character.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The shell quoting the file uses: backslash escapes the next character.
std::optional<std::string> unquoted(std::string_view value) {
    // A lone quote is both front and back, so the size check must come first; without it size() -
    // 2 would wrap around.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            out += value[++i];
        } else if (value[i] == '"') {
            return std::nullopt;
        } else {
            out += value[i];
        }
    }
    return out;
}

}  // namespace

std::optional<std::filesystem::path> PicturesFolder::fromUserDirs(
    std::string_view text, const std::filesystem::path& homeDir) {
    // With the '=' in the key and the match at the start of the line, commented-out settings and
    // longer variable names do not count.
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line =
            trimmed(end == std::string_view::npos ? text : text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.substr(0, kKey.size()) != kKey) continue;
        const auto value = unquoted(line.substr(kKey.size()));
        // A malformed line is passed over and leaves an earlier good setting in place.
        if (!value) continue;
        // The last setting wins, as it does when the shell reads the file.
        if (value->rfind("$HOME", 0) == 0 && (value->size() == 5 || (*value)[5] == '/')) {
            // "$HOME" and "$HOME/" both mean the home directory itself. Otherwise six characters
            // go, slash included: "$HOME/Shots" leaves "Shots". With the slash kept, the rest
            // would be absolute and operator/ would discard homeDir.
            found = value->size() <= 6 ? homeDir : homeDir / value->substr(6);
        } else if (!value->empty() && value->front() == '/') {
            found = std::filesystem::path(*value);
        }
    }
    return found;
}

std::filesystem::path PicturesFolder::path() {
    if (!overrideDir().empty()) return overrideDir();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path configDir =
        config && *config ? std::filesystem::path(config) : home() / ".config";
    std::ifstream in(configDir / "user-dirs.dirs");
    if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        if (auto dir = fromUserDirs(text.str(), home())) return *dir;
    }
    return home() / "Pictures";
}

void PicturesFolder::setOverride(std::filesystem::path dir) {
    overrideDir() = std::move(dir);
}

}  // namespace platform::pictures

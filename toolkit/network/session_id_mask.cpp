/*
 * Shortens session ids for log lines, either alone or inside a JSON document.
 */
#include "toolkit/network/session_id_mask.h"

#include "toolkit/extensions/string_extensions.h"

namespace Corvane::Runtime::Network {

namespace {

constexpr int kShownCharacters = 4;
constexpr std::string_view kEllipsis = "\u2026";

}  // namespace

std::string MaskSessionId(std::string_view sessionId) {
    if (sessionId.empty()) return {};
    // Left counts characters, not bytes, so a multi-byte character is not cut in half.
    std::string shown = Corvane::Extensions::StringExtensions::Left(sessionId, kShownCharacters);
    // Four characters or fewer would be the whole id.
    if (shown.size() == sessionId.size()) shown.clear();
    return shown + std::string(kEllipsis);
}

// Works on its own copy, so the caller's document keeps the real id. The masked string is finished
// before it replaces the value that `text` points into.
platform::json::Object WithMaskedSessionId(platform::json::Object document) {
    if (auto* sessionId = document.find("SessionId"))
        if (auto* text = sessionId->ifString()) *sessionId = MaskSessionId(*text);
    return document;
}

}  // namespace Corvane::Runtime::Network

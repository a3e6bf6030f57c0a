/*
 * Checks a theme's JSON overrides against a fixed list of names and lays them over the base rules.
 * The strict path throws on bad input; the cached path, built on it, falls back to the base rules
 * instead. One result is kept per thread, so no lock is needed.
 */
#include "server/thame_rules.h"

#include <algorithm>
#include <stdexcept>

#include "platform/json/reader.h"

namespace pallix::server {

const std::vector<std::string>& thameRuleMembers() {
    static const std::vector<std::string> members{"RareCount",   "NormalWeight",
                                                  "RareWeight",  "SecretChance",
                                                  "BonusChance", "SecondBonusChance"};
    return members;
}

GameRules withThameRules(const GameRules& base, std::string_view overrides) {
    platform::json::Value document;
    try {
        document = platform::json::parse(overrides);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("rules: not JSON: ") + e.what());
    }
    if (!document.isObject()) throw std::runtime_error("rules: the document must be an object");
    for (const auto& [key, value] : document.asObject()) {
        const auto& allowed = thameRuleMembers();
        // Names must match exactly: "CardCount" or "rareCount" rejects the whole document.
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            throw std::runtime_error("rules: \"" + std::string(key) +
                                     "\" is not a draw rule a theme may change");
        }
    }
    return GameRules::overlay(base, overrides);
}

const GameRules& cachedThameRules(const GameRules& base, const std::string& overrides) {
    if (overrides.empty()) return base;
    struct Last {
        const GameRules* base = nullptr;
        std::string overrides;
        GameRules rules;
    };
    thread_local Last last;
    // The base is compared by address, so a change made inside the same object goes unnoticed
    // until the overrides differ.
    if (last.base != &base || last.overrides != overrides) {
        try {
            last.rules = withThameRules(base, overrides);
        } catch (const std::runtime_error&) {
            // A failure is remembered like a success, since the key is set below.
            last.rules = base;
        }
        last.base = &base;
        last.overrides = overrides;
    }
    // Refers to this thread's single slot: a later call with other overrides rewrites the rules
    // behind it.
    return last.rules;
}

}  // namespace pallix::server

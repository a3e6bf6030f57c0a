#pragma once
// The game's rules: the themes and their cards, the draw odds, the coin economy, session and
// free-draw limits. Defaults below; a data directory may carry "rules.json" with any subset of
// these members (same names) to change them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/version.h"

namespace pallix::server {

struct Thame {
    int number = 0;           // 1-based
    std::string readable;     // "Thame_01"
    std::string requestId;    // lower-case MD5 of the readable name, as draws name it
    std::string storageName;  // upper-case MD5, as the collection lists it
};

struct GameRules {
    int ThameCount = 8;
    int CardCount = 30;  // per theme; the last card is the theme's secret card
    int RareCount = 5;   // the cards just before the secret card are rare
    int NormalWeight = 10;
    int RareWeight = 2;
    double SecretChance = 0.03;       // the 10th card of a ten-card draw is the secret card
    double BonusChance = 0.10;        // an 11th card
    double SecondBonusChance = 0.30;  // of those, a 12th card as well

    std::int64_t MaxCoin = 30;
    std::int64_t CoinTime = 300;  // seconds per coin regained
    std::int64_t InitialCoin = 30;
    std::int64_t TenCost = 10;
    std::int64_t OneCost = 1;
    int FreeTenPerDay = 3;

    std::int64_t SessionLifetime = 24 * 3600;  // seconds

    std::string ServerVersion = "1.0.0";
    std::string SupportedVersion = "1.2.4.0";  // older clients get code 6

    // The defaults overlaid with `text` (a JSON object). std::runtime_error naming the member
    // for a member of the wrong type or a value out of range.
    static GameRules fromJson(std::string_view text);
    // `base` overlaid with `text`, checked the same way.
    static GameRules overlay(const GameRules& base, std::string_view text);
    // rules.json of `dataDir` when it exists, else the defaults.
    static GameRules load(const std::filesystem::path& dataDir);

    std::vector<Thame> thames() const;
};

// Throws std::runtime_error when the rules cannot make a draw (no cards, odds outside 0...1,
// a supported version that is no version).
void validate(const GameRules& rules);

}  // namespace pallix::server

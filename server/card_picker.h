#pragma once
// Which cards a draw gives. Ten cards from the weighted pool of normal and rare cards; the
// 10th may be the theme's secret card instead; a bonus chance adds an 11th and maybe a 12th.
// A one-card draw is a single pick from the pool.

#include <cstdint>
#include <random>
#include <vector>

#include "server/game_rules.h"

namespace pallix::server {

enum class DrawType : int { One = 0, Ten = 1, FreeTen = 2 };

struct CardPick {
    std::vector<int> orderNos;  // 1-based card numbers, in the order they are shown
    bool includeRare = false;
    bool includeSecret = false;
    bool bonusChance = false;
};

CardPick pickCards(const GameRules& rules, DrawType type, std::mt19937_64& random);

}  // namespace pallix::server

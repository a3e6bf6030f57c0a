#pragma once
// A theme's own draw rules: the draw odds of the game's rules (rare cards, weights, the secret
// card's and the bonus cards' chances) overridden for one theme, as an operator sets them in
// the store. The store keeps them as a JSON object of those members; every draw of the theme
// reads them in its transaction, so a change holds from the next draw on every host.

#include <string>
#include <string_view>
#include <vector>

#include "server/game_rules.h"

namespace pallix::server {

// The members a theme may override.
const std::vector<std::string>& thameRuleMembers();

// `base` with the theme's overrides: std::runtime_error saying what is wrong when `overrides`
// is no JSON object, names another member, or leaves rules the server would not start with.
GameRules withThameRules(const GameRules& base, std::string_view overrides);

// The same, remembering the last overrides this thread read: a draw parses nothing while they
// stay the same. Overrides that fail (never stored by the console) give `base`.
const GameRules& cachedThameRules(const GameRules& base, const std::string& overrides);

}  // namespace pallix::server

#pragma once
// The draw log keeps each draw's cards as a JSON array of order numbers ("[3,17,30]").

#include <string>
#include <string_view>
#include <vector>

namespace pallix::server {

std::string cardsText(const std::vector<int>& orderNos);
// Numbers it cannot read are left out: the log is ours, but an old row may hold "[]".
std::vector<int> parseCardsText(std::string_view text);

}  // namespace pallix::server

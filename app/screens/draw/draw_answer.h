#pragma once
// A draw answer read whole before the draw screen acts on it, and checked against what the
// draw flow relies on: 10 cards, or 11 or 12 exactly with the bonus flag; the secret flag
// only with 10 cards or more; every card a card of the theme. An answer that cannot be read
// or breaks one of these is a MalformedDrawAnswer, so no step indexes past it.
#include <stdexcept>
#include <vector>

#include "platform/json/date_time.h"

namespace Pallix {

class DrawResponse;

class MalformedDrawAnswer : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct DrawAnswer {
    static constexpr int MaxCards = 12;

    std::vector<int> cardNums;  // 0-based card numbers, in the server's order
    bool isComplete = false;
    bool isBonusChance = false;
    bool isIncludeRare = false;
    bool isIncludeSecret = false;
    platform::json::DateTime serverTime;
    platform::json::DateTime coinLastUpdateDate;
    int coin = 0;
    int maxCoin = 0;

    // Reads every member the flow uses (a member missing or of the wrong type is a
    // MalformedDrawAnswer naming it) and checks them against a theme of `cardCnt` cards.
    static DrawAnswer read(const DrawResponse& response, int cardCnt);
    // The check alone; throws MalformedDrawAnswer.
    void check(int cardCnt) const;
};

}  // namespace Pallix

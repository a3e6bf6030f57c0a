/*
 * Turns the server's answer to a draw into a plain struct and checks it before returning it, so
 * that the draw flow can index the bonus cards by the flag alone.
 */
#include "app/screens/draw/draw_answer.h"

#include <string>

#include "app/protocol/draw_response.h"

namespace Pallix {

DrawAnswer DrawAnswer::read(const DrawResponse& response, int cardCnt) {
    DrawAnswer answer;
    try {
        if (!response.User()) throw MalformedDrawAnswer("the answer names no player");
        const DrawResponse::UserParam& user = *response.User();
        answer.coinLastUpdateDate = user.CoinLastUpdateDate();
        answer.coin = user.Coin();
        answer.maxCoin = user.MaxCoin();
    } catch (const MalformedDrawAnswer&) {
        // Derived from std::exception, so without this handler the next one would wrap its message
        // a second time.
        throw;
    } catch (const std::exception& e) {
        throw MalformedDrawAnswer(std::string("the answer's player cannot be read: ") + e.what());
    }
    answer.serverTime = response.ServerTime();
    answer.isComplete = response.IsComplete();
    answer.isBonusChance = response.IsBonusChance();
    answer.isIncludeRare = response.IsIncludeRare();
    answer.isIncludeSecret = response.IsIncludeSecret();
    // A missing list leaves cardNums empty, which check turns down.
    if (response.CardNums()) answer.cardNums = *response.CardNums();
    answer.check(cardCnt);
    return answer;
}

void DrawAnswer::check(int cardCnt) const {
    const int n = static_cast<int>(cardNums.size());
    if (n == 0) throw MalformedDrawAnswer("the answer holds no card");
    if (n > MaxCards) throw MalformedDrawAnswer(std::to_string(n) + " cards in one answer");
    if ((n == 11 || n == 12) && !isBonusChance)
        throw MalformedDrawAnswer(std::to_string(n) + " cards without the bonus flag");
    // With the tests above, this ties the flag to exactly 11 or 12 cards, so index 10 exists
    // whenever the flag is set.
    if (isBonusChance && n < 11)
        throw MalformedDrawAnswer("the bonus flag with " + std::to_string(n) + " cards");
    if (isIncludeSecret && n < 10)
        throw MalformedDrawAnswer("the secret flag with " + std::to_string(n) + " cards");
    // Repeats are let through; a theme of 16 cards allows 0 to 15.
    for (int card : cardNums)
        if (card < 0 || card >= cardCnt)
            throw MalformedDrawAnswer("card " + std::to_string(card) + " outside a theme of " +
                                      std::to_string(cardCnt) + " cards");
}

}  // namespace Pallix

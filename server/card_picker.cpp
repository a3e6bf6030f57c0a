/*
 * Turns the counts, weights and chances of the rules into card numbers, drawing each roll from the
 * caller's generator. One lambda makes the pool picks and sets the rare flag as it goes, so the
 * flag follows from the cards really picked.
 */
#include "server/card_picker.h"

namespace pallix::server {

CardPick pickCards(const GameRules& rules, DrawType type, std::mt19937_64& random) {
    const int secret = rules.CardCount;
    // With CardCount 10 and RareCount 3 this is 7: cards 1 to 6 are normal, 7 to 9 rare and 10 the
    // secret, which RareCount therefore includes.
    const int firstRare = rules.CardCount - rules.RareCount;  // rare: firstRare ... secret - 1
    std::vector<int> weights;
    weights.reserve(static_cast<std::size_t>(secret - 1));
    for (int card = 1; card < secret; ++card) {
        weights.push_back(card >= firstRare ? rules.RareWeight : rules.NormalWeight);
    }
    std::discrete_distribution<int> pool(weights.begin(), weights.end());
    std::bernoulli_distribution secretCard(rules.SecretChance);
    std::bernoulli_distribution bonus(rules.BonusChance);
    std::bernoulli_distribution secondBonus(rules.SecondBonusChance);

    CardPick pick;
    auto poolCard = [&] {
        // The distribution yields indexes from 0, so index 0 is card 1.
        const int card = pool(random) + 1;
        if (card >= firstRare) pick.includeRare = true;
        return card;
    };
    if (type == DrawType::One) {
        pick.orderNos.push_back(poolCard());
        return pick;
    }
    for (int i = 0; i < 9; ++i)
        pick.orderNos.push_back(poolCard());
    if (secretCard(random)) {
        pick.orderNos.push_back(secret);
        pick.includeSecret = true;
    } else {
        pick.orderNos.push_back(poolCard());
    }
    if (bonus(random)) {
        pick.bonusChance = true;
        pick.orderNos.push_back(poolCard());
        if (secondBonus(random)) pick.orderNos.push_back(poolCard());
    }
    return pick;
}

}  // namespace pallix::server

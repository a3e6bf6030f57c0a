/*
 * Builds the JSON the console shows for one player from records already read, without touching a
 * store itself. playerView works out what depends on the moment `now`: the coins, the time of the
 * next one, which sessions are live and the free draws used today. It then turns cards, draws,
 * sessions and audit entries into arrays, with readableThame for the names and maskedPlatformId
 * for the linked account. auditView makes one audit line and can be used alone.
 */
#include "server/console/player_view.h"

#include <algorithm>

#include "server/coin_clock.h"
#include "server/server_clock.h"

namespace pallix::server {

using platform::json::Array;
using platform::json::Object;
using platform::json::Value;

namespace {

const char* kindName(int kind) {
    switch (kind) {
        case 0:
            return "one";
        case 1:
            return "ten";
        case 2:
            return "free ten";
    }
    // An unknown kind still gets a line in the draw log instead of failing the whole page.
    return "?";
}

}  // namespace

std::string maskedPlatformId(const std::string& platformId) {
    if (platformId.empty()) return "";
    // Of a short id the last four characters would be more than half, so none are shown. From 8 on
    // they are: "12345678" becomes "••••5678".
    if (platformId.size() < 8) return "••••";
    return "••••" + platformId.substr(platformId.size() - 4);
}

std::string readableThame(const std::vector<Thame>& thames, const std::string& storageName) {
    for (const auto& t : thames) {
        if (t.storageName == storageName) return t.readable;
    }
    // Old draws and cards may name a thame that is not in the list; they are shown under the
    // stored name.
    return storageName;
}

// The request key is left out of the view.
Object auditView(const AuditEntry& e) {
    return Object{{"Id", e.id},         {"At", wireTime(e.at)}, {"Operator", e.operatorName},
                  {"Action", e.action}, {"Target", e.target},   {"Detail", e.detail},
                  {"Reason", e.reason}};
}

Object playerView(const PlayerDetails& d, const std::vector<ThameCollection>& cards,
                  const std::vector<AuditEntry>& audit, const GameRules& rules,
                  const std::vector<Thame>& thames, std::int64_t now) {
    const CoinRules coinRules{rules.MaxCoin, rules.CoinTime};
    // The stored number holds only for the time of its last update, so the page shows the count
    // worked out for `now`.
    const std::int64_t coins = currentCoins(d.player.coins, now, coinRules);
    // The next coin comes a whole interval after the last update, counted on from there.
    Value nextCoin;
    // At the maximum, or with no interval set, no coin is on its way and NextCoinAt stays unset.
    // The second test also keeps a zero interval out of the sum.
    if (coins < rules.MaxCoin && rules.CoinTime > 0) {
        const std::int64_t regained = regainedCoins(d.player.coins, now, coinRules);
        // With a last update at 1000, an interval of 300 and 2 coins regained since, the next one
        // is due at 1000 + 3 * 300 = 1900.
        nextCoin = wireTime(d.player.coins.lastUpdate + (regained + 1) * rules.CoinTime);
    }
    Array thameCards;
    for (const auto& c : cards) {
        // Counts different cards, not copies: counts of 2, 0 and 1 give Owned 2 and Of 3.
        const auto owned =
            std::count_if(c.counts.begin(), c.counts.end(), [](int n) { return n > 0; });
        Array counts;
        for (int n : c.counts)
            counts.emplace_back(n);
        thameCards.emplace_back(Object{{"Thame", readableThame(thames, c.thameId)},
                                       {"Owned", static_cast<std::int64_t>(owned)},
                                       {"Of", static_cast<std::int64_t>(c.counts.size())},
                                       {"DrawCount", c.drawCount},
                                       {"Counts", std::move(counts)}});
    }
    Array draws;
    for (const auto& e : d.draws) {
        Array orderNos;
        for (int n : e.cards)
            orderNos.emplace_back(n);
        draws.emplace_back(Object{{"At", wireTime(e.drawnAt)},
                                  {"Thame", readableThame(thames, e.thameId)},
                                  {"Kind", kindName(e.kind)},
                                  {"Cards", std::move(orderNos)},
                                  {"CoinBefore", e.coinBefore},
                                  {"CoinAfter", e.coinAfter},
                                  {"CallKey", e.callKey}});
    }
    Array sessions;
    for (const auto& s : d.sessions) {
        // A session that expires exactly at `now` is no longer live.
        sessions.emplace_back(Object{{"MadeAt", wireTime(s.createdAt)},
                                     {"ExpiresAt", wireTime(s.expiresAt)},
                                     {"Live", s.expiresAt > now}});
    }
    Array auditLines;
    for (const auto& e : audit)
        auditLines.emplace_back(auditView(e));
    // The stored number of free tens belongs to the day stored beside it. If 3 were used on day
    // 100 and today is day 101, the page shows 0, though the row still says 3.
    const bool freeToday = d.freeTenDay == utcDay(now);
    return Object{
        {"Player",
         Object{{"Id", d.player.id},
                {"Coins", coins},
                {"MaxCoin", rules.MaxCoin},
                {"NextCoinAt", std::move(nextCoin)},
                {"CreatedAt", wireTime(d.createdAt)},
                {"Linked", !d.player.socialPlatformId.empty()},
                {"PlatformId", maskedPlatformId(d.player.socialPlatformId)},
                {"Locked", d.player.locked},
                {"LockReason", d.lockReason},
                {"FreeTenUsedToday", static_cast<std::int64_t>(freeToday ? d.freeTenUsed : 0)},
                {"FreeTenPerDay", static_cast<std::int64_t>(rules.FreeTenPerDay)}}},
        {"Cards", std::move(thameCards)},
        {"Draws", std::move(draws)},
        {"Sessions", std::move(sessions)},
        {"Audit", std::move(auditLines)},
    };
}

}  // namespace pallix::server

/*
 * Answers the game's API calls and turns each outcome into an ApiAnswer. handle applies the checks
 * common to all endpoints, passes the request to one method per endpoint and logs the resulting
 * code. Those methods check the request's members, find the player through a hash of the session
 * id, and leave persistent state to storage_. A draw goes furthest: its rules run in a callback
 * that storage_.draw is given, which works on the state passed to it and returns either an error
 * or the change to store. Rules, catalogue, clock and operator switches are members shared by all
 * the methods.
 */
#include "server/game_service.h"

#include <algorithm>
#include <random>

#include "platform/crypto/random.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "server/card_picker.h"
#include "server/coin_clock.h"
#include "server/session_token.h"
#include "server/thame_rules.h"

namespace pallix::server {

using Corvane::ErrorCode;
using platform::json::Array;
using platform::json::Object;
using platform::json::Value;

namespace {

// Two overloads, not a defaulted std::optional<std::string>: g++ 12 takes the defaulted
// temporary's destruction for a read of an uninitialised string (-Wmaybe-uninitialized).
ApiAnswer failure(ErrorCode code) {
    ApiAnswer answer;
    answer.code = code;
    return answer;
}

// Sets the session id even when it is empty, whereas the one-argument form leaves the field as
// ApiAnswer initialises it.
ApiAnswer failure(ErrorCode code, std::string sessionId) {
    ApiAnswer answer = failure(code);
    answer.sessionId = std::move(sessionId);
    return answer;
}

// Each thread gets its own generator, seeded at its first call, so draws on different threads need
// no lock. The reference must not be handed to another thread.
std::mt19937_64& threadRandom() {
    thread_local std::mt19937_64 random = [] {
        const auto bytes = platform::crypto::randomBytes(8);
        std::uint64_t seed = 0;
        // Packs the eight bytes with the first one highest: 01, 02 and so on up to 08 become
        // 0x0102030405060708.
        for (auto b : bytes)
            seed = (seed << 8) | b;
        return std::mt19937_64(seed);
    }();
    return random;
}

// The pointer refers into data, so it is good only while that object lives unchanged. Null stands
// for both a missing member and one of another type.
const std::string* stringMember(const Object& data, std::string_view key) {
    const Value* v = data.find(key);
    return v && v->isString() ? &v->asString() : nullptr;
}

// An optional keeps a real 0, which is a valid type in several requests, apart from a missing or
// non-integer member.
std::optional<std::int64_t> integerMember(const Object& data, std::string_view key) {
    const Value* v = data.find(key);
    if (!v || !v->isInteger()) return std::nullopt;
    return v->asInteger();
}

const Object* objectMember(const Object& data, std::string_view key) {
    const Value* v = data.find(key);
    return v && v->isObject() ? &v->asObject() : nullptr;
}

// Accepts null as a plain no, so the result of stringMember can be passed straight in. The length
// must be exactly 32; either letter case will do.
bool isHexDigest(const std::string* text) {
    return text && text->size() == 32 && std::all_of(text->begin(), text->end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

// The id is a Value because the two callers differ: login sends it as a string, draw as a number.
// The coin count travels with its update time, since a count has to be read against the clock to
// know what it is worth now.
Object coinUser(const Value& id, const CoinState& coins, std::int64_t maxCoin) {
    return Object{
        {"Id", id},
        {"Coin", coins.coin},
        {"MaxCoin", maxCoin},
        {"CoinLastUpdateDate", wireTime(coins.lastUpdate)},
    };
}

// What the app sends: 32 hexadecimal digits; other clients may use any short token.
bool isCallKey(std::string_view key) {
    // An empty key passes, because all_of is true for an empty range; draw then keeps no answer
    // for a repeat. 64 characters are accepted, 65 are not.
    if (key.size() > 64) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-' || c == '_';
    });
}

}  // namespace

// thames_ is built from rules_, not from the parameter, which has been moved from by then. This
// relies on rules_ being declared before thames_ in the class, as members are initialised in
// declaration order.
GameService::GameService(Storage& storage, GameRules rules, Catalogue catalogue,
                         const ServerClock& clock, Operations& operations, ServerLog& log)
    : storage_(storage),
      rules_(std::move(rules)),
      thames_(rules_.thames()),
      catalogue_(std::move(catalogue)),
      clock_(clock),
      operations_(operations),
      log_(log) {}

ServerVersions GameService::versions() const {
    return {rules_.ServerVersion, operations_.lastSupported().toString()};
}

// The checks run in a fixed order and the first to fail decides the code: maintenance, call key,
// decoding error, app version. Only a request that passes them all reaches an endpoint method.
ApiAnswer GameService::handle(Endpoint endpoint, const std::variant<ErrorCode, ApiRequest>& decoded,
                              std::string_view callKey) {
    ApiAnswer answer;
    // Read once, so that the maintenance flag, its message and the supported version used for this
    // call come from the same reading.
    const Operations::InForce switches = operations_.read();
    if (switches.maintenance) {
        answer = failure(ErrorCode::Maintenance);
        // The app shows its own notice and reads no Result of a failure; other clients (the
        // bot, a status page) can show the operator's.
        if (!switches.maintenanceMessage.empty())
            answer.result = Object{{"Message", switches.maintenanceMessage}};
    } else if (!isCallKey(callKey)) {
        answer = failure(ErrorCode::Invalid_Argument);
    } else if (const auto* code = std::get_if<ErrorCode>(&decoded)) {
        answer = failure(*code);
    } else {
        const ApiRequest& request = std::get<ApiRequest>(decoded);
        // Strictly less: an app at exactly the supported version is served.
        if (request.appVersion < switches.supported) {
            answer = failure(ErrorCode::Version_Not_Supported);
        } else {
            // There is no default case, so a new endpoint needs its own entry here; without one
            // the untouched ApiAnswer would go out.
            switch (endpoint) {
                case Endpoint::Launch:
                    answer = launch(request);
                    break;
                case Endpoint::Login:
                    answer = login(request);
                    break;
                case Endpoint::Draw:
                    answer = draw(request, callKey);
                    break;
                case Endpoint::UpdateAssetBundle:
                    answer = updateAssetBundle(request);
                    break;
                case Endpoint::DeleteAccount:
                    answer = deleteAccount(request);
                    break;
            }
        }
    }
    // Refused and served calls both come through here, so the log holds the code of each call that
    // returns without an exception.
    log_.write("call", {{"endpoint", endpointName(endpoint)},
                        {"code", std::to_string(static_cast<int>(answer.code))}});
    return answer;
}

// Needs no session: a missing or unknown one still gets the catalogue. The session is looked up
// only to find a lock.
ApiAnswer GameService::launch(const ApiRequest& request) {
    if (!stringMember(request.data, "EngineVersion") || !objectMember(request.data, "SystemInfo")) {
        return failure(ErrorCode::Invalid_Argument);
    }
    // A locked account is told so at its very first call, whatever it is.
    if (!request.sessionId.empty()) {
        const auto playerId =
            storage_.sessionPlayer(sessionHash(request.sessionId), clock_.nowUnixSeconds());
        if (playerId) {
            const auto player = storage_.player(*playerId);
            if (player && player->locked) return failure(ErrorCode::Account_Lock);
        }
    }
    ApiAnswer answer;
    answer.result = catalogue_.result();
    return answer;
}

// Creates a fresh session id for each login. Storage receives only its hash, while the id itself
// goes back to the client in the answer.
ApiAnswer GameService::login(const ApiRequest& request) {
    const std::string* platformId = stringMember(request.data, "SocialPlatformId");
    const auto platformType = integerMember(request.data, "SocialPlatformType");
    // Game Center 0, Play Games Services 1.
    if (!platformId || !platformType || *platformType < 0 || *platformType > 1 ||
        !objectMember(request.data, "SystemInfo")) {
        return failure(ErrorCode::Invalid_Argument);
    }
    const std::int64_t now = clock_.nowUnixSeconds();
    const std::string sessionId = newSessionId();
    LoginRequestData data;
    // Without a session the field keeps its initial value, so that storage is not handed the hash
    // of an empty string as if it were a session.
    if (!request.sessionId.empty()) data.sessionHash = sessionHash(request.sessionId);
    data.newSessionHash = sessionHash(sessionId);
    data.sessionExpires = now + rules_.SessionLifetime;
    data.socialPlatformId = *platformId;
    data.now = now;
    data.initialCoin = rules_.InitialCoin;
    const LoginOutcome outcome = storage_.login(data);
    // The lock is known only from the storage call's outcome, so it is checked afterwards. The
    // failure carries no session id, and the client does not learn the new one.
    if (outcome.player.locked) {
        log_.write("login", {{"player", std::to_string(outcome.player.id)}, {"locked", "true"}});
        return failure(ErrorCode::Account_Lock);
    }

    // Storage knows a thame by storageName, while draw requests name it by requestId; the two must
    // not be mixed.
    std::vector<std::string> ids;
    for (const auto& t : thames_)
        ids.push_back(t.storageName);
    Array userCards;
    for (auto& entry : storage_.collection(outcome.player.id, ids, rules_.CardCount)) {
        Array counts;
        for (int c : entry.counts)
            counts.emplace_back(c);
        userCards.emplace_back(Object{
            {"ThameId", entry.thameId},
            {"UserCardInfo", std::move(counts)},
            {"DrawCount", entry.drawCount},
        });
    }
    ApiAnswer answer;
    answer.sessionId = sessionId;
    answer.result = Object{
        {"Information", Array{}},
        {"User", coinUser(std::to_string(outcome.player.id), outcome.player.coins, rules_.MaxCoin)},
        {"UserCard", std::move(userCards)},
        {"CoinTime", rules_.CoinTime},
        {"UsableTweet", false},
        {"IsFirstLogin", outcome.isFirstLogin},
    };
    // Logs whether a platform id is linked, not the id itself.
    log_.write("login", {{"player", std::to_string(outcome.player.id)},
                         {"first", outcome.isFirstLogin ? "true" : "false"},
                         {"linked", outcome.player.socialPlatformId.empty() ? "false" : "true"}});
    return answer;
}

// Storage's outcome takes one of four forms: empty, an error code, the kept answer of an earlier
// call, or the change that decide returned. Each is handled separately after the storage call.
ApiAnswer GameService::draw(const ApiRequest& request, std::string_view callKey) {
    const std::int64_t now = clock_.nowUnixSeconds();
    const std::optional<std::int64_t> playerId =
        request.sessionId.empty() ? std::nullopt
                                  : storage_.sessionPlayer(sessionHash(request.sessionId), now);
    if (!playerId) return failure(ErrorCode::Session_Timeout);

    const std::string* thameId = stringMember(request.data, "Thame");
    const std::optional<std::int64_t> requestedType = integerMember(request.data, "DrawType");
    // From here on the session is known to be valid, so failures send its id back.
    if (!thameId || !requestedType) return failure(ErrorCode::Invalid_Argument, request.sessionId);
    const std::int64_t type = *requestedType;
    const auto thame = std::find_if(thames_.begin(), thames_.end(),
                                    [&](const Thame& t) { return t.requestId == *thameId; });
    if (thame == thames_.end() || type < 0 || type > 2) {
        return failure(ErrorCode::Invalid_Argument, request.sessionId);
    }
    // The range check above makes this cast sound; decide relies on it when it treats whatever is
    // not FreeTen or Ten as a single draw.
    const auto drawType = static_cast<DrawType>(type);
    const CoinRules coinRules{rules_.MaxCoin, rules_.CoinTime};

    CallKey call;
    call.key = callKey;
    // Records what the key was used for, thame and draw type together, such as "name/2" for type
    // 2.
    call.request = thame->storageName + "/" + std::to_string(type);
    call.now = now;
    call.keptUntil = now + kCallKeyLifetime;

    Object result;
    std::size_t cardsDrawn = 0;
    // Stores nothing itself; it only describes the change. It captures locals by reference, so it
    // must not outlive this call. result and cardsDrawn are filled only when it gets past every
    // refusal.
    auto decide = [&](const DrawState& state) -> DrawDecision {
        if (state.player.locked) return ErrorCode::Account_Lock;
        // The thame's own rules, from the state, govern the card pick; costs, coin limits and the
        // free allowance come from rules_.
        const GameRules& rules = cachedThameRules(rules_, state.thameRules);
        DrawChange change;
        change.kind = static_cast<int>(type);
        change.coinBefore = currentCoins(state.player.coins, now, coinRules);
        // Coins and free-draw counters start as copies of the stored ones, so a paid draw leaves
        // the free allowance alone and a free draw leaves the coins alone.
        change.coins = state.player.coins;
        change.freeTenDay = state.freeTenDay;
        change.freeTenUsed = state.freeTenUsed;
        change.drawnAt = now;
        if (drawType == DrawType::FreeTen) {
            const std::int64_t today = utcDay(now);
            // A count from another day is worth nothing. With one free draw per day, day 100 and 1
            // used: on day 101 used is 0 and the draw is stored as day 101, 1 used; a second try
            // that day finds 1 >= 1 and is denied.
            const int used = state.freeTenDay == today ? state.freeTenUsed : 0;
            if (used >= rules_.FreeTenPerDay) return ErrorCode::Access_Denied;
            change.freeTenDay = today;
            change.freeTenUsed = used + 1;
        } else {
            change.cost = drawType == DrawType::Ten ? rules_.TenCost : rules_.OneCost;
            // Compares the coins as they stand now, not the stored count, and having exactly the
            // cost is enough.
            if (currentCoins(state.player.coins, now, coinRules) < change.cost) {
                return ErrorCode::Not_Enough_Coin;
            }
            change.coins = spendCoins(state.player.coins, now, coinRules, change.cost);
        }
        change.coinAfter = currentCoins(change.coins, now, coinRules);
        // Picked after every refusal, so a refused draw takes nothing from the generator. When
        // seeded_ is set it replaces the thread's generator.
        const CardPick pick = pickCards(rules, drawType, seeded_ ? *seeded_ : threadRandom());
        std::vector<int> after = state.counts;
        // Order numbers start at 1 and indexes at 0, so card 1 is counted at index 0. Each number
        // picked must lie within the size of state.counts.
        for (int orderNo : pick.orderNos)
            ++after[static_cast<std::size_t>(orderNo - 1)];
        auto whole = [](const std::vector<int>& counts) {
            return std::all_of(counts.begin(), counts.end(), [](int c) { return c > 0; });
        };
        Array cards;
        for (int orderNo : pick.orderNos)
            cards.emplace_back(Object{{"OrderNo", orderNo}});
        // Complete is true only for the draw that fills the last gap: counts 1, 0, 2 with card 2
        // drawn become 1, 1, 2 and give true, while the next draw finds the set already whole and
        // gives false.
        result = Object{
            {"Complete", !whole(state.counts) && whole(after)},
            {"BonusChance", pick.bonusChance},
            {"IncludeRare", pick.includeRare},
            {"IncludeSecret", pick.includeSecret},
            {"User", coinUser(Value(*playerId), change.coins, rules_.MaxCoin)},
            {"DrawCard", std::move(cards)},
        };
        // Written only when a repeat may ask for it again.
        if (!call.key.empty()) change.answer = platform::json::write(result);
        cardsDrawn = pick.orderNos.size();
        change.orderNos = pick.orderNos;
        return change;
    };
    const auto outcome =
        storage_.draw(*playerId, thame->storageName, rules_.CardCount, call, decide);
    if (!outcome) return failure(ErrorCode::User_Not_Found, request.sessionId);
    if (const auto* code = std::get_if<ErrorCode>(&*outcome)) {
        return failure(*code, request.sessionId);
    }
    ApiAnswer answer;
    answer.sessionId = request.sessionId;
    // A repeat is answered from the text kept with the key, which decide wrote from an object, so
    // it parses back to one. The session id is taken from the present request, as it is not part
    // of that text.
    if (const auto* repeated = std::get_if<RepeatedAnswer>(&*outcome)) {
        const Value kept = platform::json::parse(repeated->answer);
        answer.result = kept.asObject();
        log_.write("draw", {{"player", std::to_string(*playerId)},
                            {"thame", thame->readable},
                            {"type", std::to_string(type)},
                            {"repeated", "true"}});
        return answer;
    }
    // The answer was built in decide along with this change, so it is moved out only once storage
    // has returned the change.
    const auto& change = std::get<DrawChange>(*outcome);
    answer.result = std::move(result);
    log_.write("draw", {{"player", std::to_string(*playerId)},
                        {"thame", thame->readable},
                        {"type", std::to_string(type)},
                        {"cards", std::to_string(cardsDrawn)},
                        {"coin", std::to_string(change.coins.coin)}});
    return answer;
}

// Decides by the catalogue alone, without looking at the session. A pair of name and hash that is
// still current is answered with the not-modified code, anything else with an empty result.
ApiAnswer GameService::updateAssetBundle(const ApiRequest& request) {
    const std::string* name = stringMember(request.data, "Name");
    const std::string* hash = stringMember(request.data, "Hash");
    const auto type = integerMember(request.data, "Type");
    // Banner 0, theme 1, header 2, banner node 3.
    if (!isHexDigest(name) || !isHexDigest(hash) || !type || *type < 0 || *type > 3 ||
        !integerMember(request.data, "Platform") || !integerMember(request.data, "CRC") ||
        !objectMember(request.data, "SystemInfo")) {
        return failure(ErrorCode::Invalid_Argument, std::string());
    }
    if (catalogue_.isCurrent(*name, *hash)) {
        return failure(ErrorCode::Not_Modified_Asset_Bundle, std::string());
    }
    ApiAnswer answer;
    answer.sessionId = std::string();
    answer.result = Object{};
    return answer;
}

// Erases the session's player. A repeat through the same session (its answer was lost) is
// answered as the first call was; any other call with that session meets an unknown one.
ApiAnswer GameService::deleteAccount(const ApiRequest& request) {
    if (request.sessionId.empty()) return failure(ErrorCode::Session_Timeout);
    const std::int64_t now = clock_.nowUnixSeconds();
    const std::string hash = sessionHash(request.sessionId);
    // A live session leads to the erasure; one that is no longer live is accepted only if storage
    // remembers it as erased.
    if (const auto playerId = storage_.sessionPlayer(hash, now)) {
        // A locked account is answered 9 here too; an operator erases it on request.
        const auto player = storage_.player(*playerId);
        if (player && player->locked) return failure(ErrorCode::Account_Lock);
        // Nothing erased here means a concurrent repeat erased the player first: gone either way.
        if (const auto erased = storage_.erasePlayer(*playerId, now)) {
            // The figures come from the erasure's return value, as the player can no longer be
            // looked up at this point.
            log_.write("erase", {{"player", std::to_string(erased->id)},
                                 {"by", "player"},
                                 {"linked", erased->wasLinked ? "true" : "false"},
                                 {"sessions", std::to_string(erased->sessions)},
                                 {"cards", std::to_string(erased->cards)},
                                 {"draws", std::to_string(erased->draws)}});
        }
    } else if (!storage_.isErasedSession(hash, now)) {
        return failure(ErrorCode::Session_Timeout);
    }
    // The first call and its repeat both end here, which is what makes their answers the same.
    ApiAnswer answer;
    answer.sessionId = std::string();
    answer.result = Object{};
    return answer;
}

}  // namespace pallix::server

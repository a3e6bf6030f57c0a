#pragma once
// Player data behind one interface, so that a networked database can replace SQLite when one
// machine is not enough. Every method is one transaction and safe to call from many threads.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "server/coin_clock.h"
#include "server/operator_switches.h"
#include "toolkit/error_code.h"

namespace pallix::server {

class ConsoleStore;  // server/console/console_store.h

struct PlayerRecord {
    std::int64_t id = 0;
    CoinState coins;
    std::string socialPlatformId;  // "" when not linked
    bool locked = false;           // an operator locked the account: every call answers 9
};

struct ThameCollection {
    std::string thameId;      // the theme's storage name
    std::vector<int> counts;  // copies owned, by card (index = order number - 1)
    std::int64_t drawCount = 0;
};

struct LoginRequestData {
    std::optional<std::string> sessionHash;  // of the session id the client sent, if any
    std::string newSessionHash;
    std::int64_t sessionExpires = 0;
    std::string socialPlatformId;
    std::int64_t now = 0;
    std::int64_t initialCoin = 0;
};

struct LoginOutcome {
    PlayerRecord player;
    bool isFirstLogin = false;
};

// What a draw does to the player, decided inside the draw's transaction from the state read
// there, so that two draws never decide on the same coins.
struct DrawState {
    PlayerRecord player;
    std::vector<int> counts;  // of the drawn theme
    std::int64_t freeTenDay = 0;
    int freeTenUsed = 0;
    std::string thameRules;  // the theme's draw-rule overrides (JSON), "" for none
};

struct DrawChange {
    CoinState coins;
    std::vector<int> orderNos;  // cards to add, 1-based
    std::int64_t freeTenDay = 0;
    int freeTenUsed = 0;
    std::int64_t cost = 0;
    std::int64_t drawnAt = 0;
    int kind = 0;                 // the draw type, for the draw log
    std::int64_t coinBefore = 0;  // the coins the player had just before, for the draw log
    std::int64_t coinAfter = 0;   // and just after
    std::string answer;           // kept under the call's key, when it has one
};

using DrawDecision = std::variant<Corvane::ErrorCode, DrawChange>;

// The key the app sends with every attempt of one call, so that an attempt whose answer was
// lost after its commit is answered again instead of drawing (and charging) twice.
struct CallKey {
    std::string key;             // "" when the call has none: nothing is kept or looked up
    std::string request;         // what the call asked; the same key with another is refused
    std::int64_t now = 0;        // keys kept until now or earlier are forgotten
    std::int64_t keptUntil = 0;  // until when this call's answer is kept
};

// The answer kept for an earlier call of the player with the same key; nothing changed now.
struct RepeatedAnswer {
    std::string answer;
};

using DrawOutcome = std::variant<Corvane::ErrorCode, DrawChange, RepeatedAnswer>;

// Whether opening a store may change its schema: a server brings it to its own version, a
// tool (the admin command) works only on a schema of its own version and changes none.
enum class SchemaUse { Upgrade, AsItIs };

// What erasing a player removed, for the log and the operator.
struct ErasedPlayer {
    std::int64_t id = 0;
    bool wasLinked = false;
    std::int64_t sessions = 0;  // unexpired ones, now kept as erased
    std::int64_t cards = 0;     // rows of the collection
    std::int64_t draws = 0;     // rows of the draw log
};

class Storage {
  public:
    virtual ~Storage() = default;

    // The operator console's reads and changes, on the same database.
    virtual ConsoleStore& console() = 0;

    // Signs a player in: the player linked to a non-empty platform id, else the player of a
    // known session (expired or not), else a new player. The old session is replaced by
    // the new one; a non-empty platform id is linked to the player if it is free.
    virtual LoginOutcome login(const LoginRequestData& request) = 0;

    // The player of an unexpired session.
    virtual std::optional<std::int64_t> sessionPlayer(const std::string& sessionHash,
                                                      std::int64_t now) = 0;

    virtual std::optional<PlayerRecord> player(std::int64_t playerId) = 0;

    // The collection over `thameIds` (every theme listed, owned or not), in that order.
    virtual std::vector<ThameCollection> collection(std::int64_t playerId,
                                                    const std::vector<std::string>& thameIds,
                                                    int cardCount) = 0;

    // Reads the player's state for the theme, asks `decide`, and applies a change in the same
    // transaction, keeping the change's answer under a non-empty call key there too, until
    // the call's keptUntil. A repeat of any kept key of the player gives its kept answer and
    // changes nothing (Invalid_Argument when its request differs). An error code from
    // `decide` changes nothing. Nothing when the player does not exist.
    virtual std::optional<DrawOutcome> draw(
        std::int64_t playerId, const std::string& thameId, int cardCount, const CallKey& call,
        const std::function<DrawDecision(const DrawState&)>& decide) = 0;

    // The operator switches as the store holds them now (one read: every call makes one, so
    // that a switch made at any host holds at every host from its next call).
    virtual OperatorSwitches switches() = 0;
    // Applies `change` in one transaction over the state it reads there; the state after it.
    virtual OperatorSwitches changeSwitches(const SwitchChange& change) = 0;

    // Erases every row of the player in one transaction (the player, sessions, collection,
    // draw counts, draw log, kept answers); the platform id is free again. The player's
    // unexpired sessions are remembered as erased until they would have expired, so that a
    // repeated erasure through one of them can be answered as the first was. Nothing when
    // there is no such player (erased already).
    virtual std::optional<ErasedPlayer> erasePlayer(std::int64_t playerId, std::int64_t now) = 0;

    // Whether the session, unexpired at `now`, belonged to a player erased since.
    virtual bool isErasedSession(const std::string& sessionHash, std::int64_t now) = 0;
};

}  // namespace pallix::server

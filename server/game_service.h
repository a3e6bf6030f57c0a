#pragma once
// The game API's rules over a decoded request: launch, login, draw, the bundle update check
// and the player's own erasure of the account. Transport and envelope stay outside; this answers a
// request with a code and a result.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/catalogue.h"
#include "server/endpoint.h"
#include "server/envelope.h"
#include "server/game_rules.h"
#include "server/operations.h"
#include "server/server_clock.h"
#include "server/server_log.h"
#include "server/storage.h"

namespace pallix::server {

class GameService {
  public:
    GameService(Storage& storage, GameRules rules, Catalogue catalogue, const ServerClock& clock,
                Operations& operations, ServerLog& log);

    // How long a draw's answer is kept for a repeat of its call key.
    static constexpr std::int64_t kCallKeyLifetime = 600;

    // `callKey`: the key the app sent with the call, "" for none (Idempotency-Key).
    ApiAnswer handle(Endpoint endpoint, const std::variant<Corvane::ErrorCode, ApiRequest>& request,
                     std::string_view callKey = {});

    // Draws pick their cards from a generator of this seed instead of the thread's own, so
    // that a run (a fuzz input, a test) gives the same cards every time. One thread only.
    void drawWithSeed(std::uint64_t seed) { seeded_.emplace(seed); }

    const ServerClock& clock() const { return clock_; }
    // The rules the server started with (themes may override their draw odds in the store).
    const GameRules& rules() const { return rules_; }
    const std::vector<Thame>& thames() const { return thames_; }
    const Catalogue& catalogue() const { return catalogue_; }
    ServerVersions versions() const;

  private:
    ApiAnswer launch(const ApiRequest& request);
    ApiAnswer login(const ApiRequest& request);
    ApiAnswer draw(const ApiRequest& request, std::string_view callKey);
    ApiAnswer updateAssetBundle(const ApiRequest& request);
    ApiAnswer deleteAccount(const ApiRequest& request);

    Storage& storage_;
    GameRules rules_;
    std::vector<Thame> thames_;
    Catalogue catalogue_;
    const ServerClock& clock_;
    Operations& operations_;
    ServerLog& log_;
    std::optional<std::mt19937_64> seeded_;
};

}  // namespace pallix::server

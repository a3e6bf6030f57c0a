/*
 * Copies a parsed login answer into gv and hands the player's id to the ad SDK. All reads come
 * first and all writes after, so a read that throws changes nothing here.
 */
#include "app/services/login_answer.h"

#include <stdexcept>
#include <string>

#include "app/protocol/login_response.h"
#include "app/services/service_calls.h"
#include "app/state/gv.h"

namespace Pallix::LoginAnswer {

void apply(const LoginResponse& response) {
    if (!response.User()) throw std::runtime_error("the login answer names no player");
    const LoginResponse::UserParam& user = *response.User();
    const std::string sessionId = response.SessionId();
    const auto serverTime = response.ServerTime();
    const int coinTime = response.CoinTime();
    const auto coinLastUpdate = user.CoinLastUpdateDate();
    const int coin = user.Coin();
    const int maxCoin = user.MaxCoin();
    const std::string userId = user.Id();

    // gv must already exist: the instance is used without a test, unlike in the calls of
    // ServiceCalls.
    gv& state = *gv::Instance;
    state.SessionId(sessionId);
    state.ServerTime(serverTime);
    state.CoinRecoveryInterval(coinTime);
    state.SetCoinInfoFromServer(coinLastUpdate, coin, maxCoin);
    ServiceCalls::setAdUserId(userId);
}

}  // namespace Pallix::LoginAnswer

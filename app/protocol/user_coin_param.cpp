#include "app/protocol/user_coin_param.h"

#include <cstdint>
#include <string>

#include "app/protocol/result_members.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/extensions/json_extenstions.h"

namespace Pallix {

using Corvane::Extensions::JsonExtenstions;

int UserCoinParam::Coin() const {
    // Only the low 32 bits survive: 4294967316, which is 2^32 + 20, reads as 20.
    return static_cast<std::int32_t>(JsonExtenstions::ToLong(data_, "Coin"));
}

int UserCoinParam::MaxCoin() const {
    return static_cast<std::int32_t>(JsonExtenstions::ToLong(data_, "MaxCoin"));
}

platform::json::DateTime UserCoinParam::CoinLastUpdateDate() const {
    return ResultMembers::DateTime(data_, "CoinLastUpdateDate");
}

void UserCoinParam::CheckMembers() const {
    // A count the status board could only show as nonsense ("-05 / 30").
    if (const int coin = Coin(); coin < 0)
        throw Corvane::Extensions::ArgumentException("\"Coin\" below 0: " + std::to_string(coin));
    if (const int maxCoin = MaxCoin(); maxCoin < 0)
        throw Corvane::Extensions::ArgumentException("\"MaxCoin\" below 0: " +
                                                     std::to_string(maxCoin));
    CoinLastUpdateDate();
}

}  // namespace Pallix

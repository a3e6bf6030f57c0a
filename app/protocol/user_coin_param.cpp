/*
 * Reads the coin members out of the stored JSON at each call, keeping no parsed copy.
 */
#include "app/protocol/user_coin_param.h"

#include <cstdint>

#include "app/protocol/result_members.h"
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
    Coin();
    MaxCoin();
    CoinLastUpdateDate();
}

}  // namespace Pallix

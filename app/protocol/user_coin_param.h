#pragma once
// The player's coins as an answer reports them: the count, the cap and the time of the last
// coin update. The login and the draw answer both carry it, each with its own kind of user id.
// Members are read on demand, strictly; the answers check them all once while they are
// parsed, so that a malformed record fails the call rather than a later reader of it.

#include "platform/json/date_time.h"
#include "platform/json/value.h"

namespace Pallix {

class UserCoinParam {
  public:
    explicit UserCoinParam(platform::json::Object data) : data_(std::move(data)) {}

    const platform::json::Object& Data() const { return data_; }

    // 64-bit on the wire, passed on as int: the low 32 bits.
    int Coin() const;
    int MaxCoin() const;
    platform::json::DateTime CoinLastUpdateDate() const;

    // Reads Coin, MaxCoin and CoinLastUpdateDate once; their errors are the accessors'.
    void CheckMembers() const;

  private:
    platform::json::Object data_;
};

}  // namespace Pallix

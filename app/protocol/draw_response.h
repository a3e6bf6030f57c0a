#pragma once
// The draw call's answer: what the draw brought (complete, bonus, rare, secret), the player's
// coins afterwards and the cards drawn as 0-based card numbers.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/protocol/user_coin_param.h"
#include "toolkit/network/success_response.h"

namespace Pallix {

// A draw answer of result code 0 - the server has booked the draw - that cannot be read or
// shown. Whoever sees one signs in again, so that the coins and the collection come from the
// server.
class MalformedDrawAnswer : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DrawResponse : public Corvane::Runtime::Network::SuccessResponse {
  public:
    class UserParam : public UserCoinParam {
      public:
        using UserCoinParam::UserCoinParam;
        std::int64_t Id() const;    // an integer here, unlike the login answer's
        void CheckMembers() const;  // Id and the coins
    };

    // An empty "Result" is no success and is read no further; otherwise "Complete",
    // "BonusChance", "IncludeRare", "IncludeSecret", "User" and "DrawCard" are required. A
    // null "Result" fails. An "OrderNo" below 1 names no card and is an ArgumentException.
    DrawResponse(const Corvane::Runtime::Network::HeaderMap& headers, std::string_view body);

    bool IsSuccess() const { return isSuccess_; }
    bool IsComplete() const { return isComplete_; }
    bool IsBonusChance() const { return isBonusChance_; }
    bool IsIncludeRare() const { return isIncludeRare_; }
    bool IsIncludeSecret() const { return isIncludeSecret_; }
    // Nothing when the server sent null.
    const std::optional<UserParam>& User() const { return user_; }
    // "OrderNo" - 1 of each drawn card, in the answer's order; nothing when no card was listed.
    const std::optional<std::vector<int>>& CardNums() const { return cardNums_; }

  private:
    bool isSuccess_ = false;
    bool isComplete_ = false;
    bool isBonusChance_ = false;
    bool isIncludeRare_ = false;
    bool isIncludeSecret_ = false;
    std::optional<UserParam> user_;
    std::optional<std::vector<int>> cardNums_;
};

}  // namespace Pallix

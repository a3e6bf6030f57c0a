#pragma once
// The login call's answer: notices, the player, the collection per theme and the coin
// recovery interval. Parsing writes the collection into gv (gv::InitCardsCnt), themes in the
// order of their readable names, whatever order the server listed them in; a failed parse
// leaves gv as it was.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/protocol/user_coin_param.h"
#include "platform/json/value.h"
#include "toolkit/network/success_response.h"

namespace Pallix {

class gv;

class LoginResponse : public Corvane::Runtime::Network::SuccessResponse {
  public:
    class InformationParam {
      public:
        explicit InformationParam(platform::json::Object data) : data_(std::move(data)) {}
        const platform::json::Object& Data() const { return data_; }
        std::int64_t Id() const;
        std::int64_t Body() const;
        std::string Url() const;

      private:
        platform::json::Object data_;
    };

    class UserParam : public UserCoinParam {
      public:
        using UserCoinParam::UserCoinParam;
        std::string Id() const;     // a string here, unlike the draw answer's
        void CheckMembers() const;  // Id and the coins
    };

    class UserCardParam {
      public:
        explicit UserCardParam(platform::json::Object data) : data_(std::move(data)) {}
        const platform::json::Object& Data() const { return data_; }
        // The theme bundle's storage name.
        std::string ThameId() const;
        // Copies owned of each card, in card order (low 32 bits each).
        std::vector<int> UserCardInfo() const;
        int DrawCount() const;

      private:
        platform::json::Object data_;
    };

    // Reads, in order, "Information", "User", "UserCard", "CoinTime", "UsableTweet" and
    // "IsFirstLogin", then fills the collection into gv::Instance. An entry whose storage name
    // is not one of the known theme bundles is a KeyNotFoundException; no gv is a
    // std::logic_error.
    LoginResponse(const Corvane::Runtime::Network::HeaderMap& headers, std::string_view body);
    // The same, writing the collection into `state`.
    LoginResponse(const Corvane::Runtime::Network::HeaderMap& headers, std::string_view body,
                  gv& state);

    const std::vector<InformationParam>& Information() const { return information_; }
    // Nothing when the server sent null.
    const std::optional<UserParam>& User() const { return user_; }
    const std::vector<UserCardParam>& UserCard() const { return userCard_; }
    int CoinTime() const { return coinTime_; }  // seconds to regain one coin
    bool UsableTweet() const { return usableTweet_; }
    bool IsFirstLogin() const { return isFirstLogin_; }

  private:
    void readResult();
    void fillCollection(gv& state) const;

    std::vector<InformationParam> information_;
    std::optional<UserParam> user_;
    std::vector<UserCardParam> userCard_;
    int coinTime_ = 0;
    bool usableTweet_ = false;
    bool isFirstLogin_ = false;
};

}  // namespace Pallix

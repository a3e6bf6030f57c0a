#include "app/protocol/login_response.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "app/content/bundle_names.h"
#include "app/protocol/result_members.h"
#include "app/state/gv.h"
#include "platform/json/utf8.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/extensions/json_extenstions.h"
#include "toolkit/extensions/typed_value.h"

namespace Pallix {

using Corvane::Extensions::JsonExtenstions;

LoginResponse::LoginResponse(const Corvane::Runtime::Network::HeaderMap& headers,
                             std::string_view body)
    : SuccessResponse(headers, body) {
    readResult();
    // Looked up after readResult, so a malformed result reports its own error even when there is
    // no gv.
    gv* state = gv::Instance.get();
    if (!state) throw std::logic_error("[LoginResponse] no gv to receive the collection");
    fillCollection(*state);
}

LoginResponse::LoginResponse(const Corvane::Runtime::Network::HeaderMap& headers,
                             std::string_view body, gv& state)
    : SuccessResponse(headers, body) {
    readResult();
    fillCollection(state);
}

void LoginResponse::readResult() {
    const platform::json::Object& result = ResultMembers::Required(*this);
    for (const platform::json::Object* element : ResultMembers::Objects(result, "Information"))
        information_.emplace_back(*element);
    if (const platform::json::Object* user = JsonExtenstions::ToJson(result, "User"))
        user_.emplace(*user).CheckMembers();
    for (const platform::json::Object* element : ResultMembers::Objects(result, "UserCard"))
        userCard_.emplace_back(*element);
    coinTime_ = JsonExtenstions::ToInt(result, "CoinTime");
    // The seconds a coin takes to come back: the countdown has no meaning for none or fewer.
    if (coinTime_ <= 0)
        throw Corvane::Extensions::ArgumentException(
            "\"CoinTime\" is not a positive number "
            "of seconds: " +
            std::to_string(coinTime_));
    usableTweet_ = JsonExtenstions::ToBool(result, "UsableTweet");
    isFirstLogin_ = JsonExtenstions::ToBool(result, "IsFirstLogin");
}

void LoginResponse::fillCollection(gv& state) const {
    // Ordered by readable name, so that list position is theme number - 1; a theme listed
    // twice keeps its last entry.
    std::map<std::string, std::vector<int>, std::less<>> cards;
    std::map<std::string, int, std::less<>> drawCounts;
    for (const UserCardParam& entry : userCard_) {
        const std::string storage = entry.ThameId();
        auto readable = BundleNames::ReadableName(storage);
        // A known bundle that is no theme (a banner) would sort among the themes and shift
        // every theme after it by one.
        if (!readable || !BundleNames::ThameNum(*readable))
            throw Corvane::Extensions::KeyNotFoundException(
                "unknown theme bundle: \"" + platform::json::excerpt(storage) + "\"");
        cards.insert_or_assign(std::string(*readable), entry.UserCardInfo());
        drawCounts.insert_or_assign(std::string(*readable), entry.DrawCount());
    }

    std::vector<std::vector<int>> cardList;
    std::vector<int> drawCntList;
    for (auto& [name, list] : cards) {
        // Every theme has the first one's cards: counts for cards past them could only be
        // dropped, and the player would lose sight of what the server says they own.
        if (!cardList.empty() && list.size() > cardList.front().size())
            throw Corvane::Extensions::ArgumentException(
                name + " holds counts of " + std::to_string(list.size()) +
                " cards; the first theme has " + std::to_string(cardList.front().size()));
        cardList.push_back(std::move(list));
        drawCntList.push_back(drawCounts.at(name));
    }
    state.InitCardsCnt(cardList, drawCntList);
}

std::int64_t LoginResponse::InformationParam::Id() const {
    return JsonExtenstions::ToLong(data_, "Id");
}

std::int64_t LoginResponse::InformationParam::Body() const {
    return JsonExtenstions::ToLong(data_, "Body");
}

std::string LoginResponse::InformationParam::Url() const {
    return ResultMembers::String(data_, "Url");
}

std::string LoginResponse::UserParam::Id() const {
    return ResultMembers::String(Data(), "Id");
}

void LoginResponse::UserParam::CheckMembers() const {
    // Called only for its exception; the value is dropped.
    Id();
    UserCoinParam::CheckMembers();
}

std::string LoginResponse::UserCardParam::ThameId() const {
    return ResultMembers::String(data_, "ThameId");
}

std::vector<int> LoginResponse::UserCardParam::UserCardInfo() const {
    const platform::json::Array* list = JsonExtenstions::ToList(data_, "UserCardInfo");
    // ToList gives a null pointer for a JSON null, which must be caught before the size is read.
    if (!list)
        throw Corvane::Extensions::InvalidCastException("\"UserCardInfo\" is null, not an array");
    std::vector<int> counts;
    counts.reserve(list->size());
    for (const platform::json::Value& value : *list)
        counts.push_back(Corvane::Extensions::TypedValue::AsInt(&value, "UserCardInfo element"));
    return counts;
}

int LoginResponse::UserCardParam::DrawCount() const {
    return JsonExtenstions::ToInt(data_, "DrawCount");
}

}  // namespace Pallix

/*
 * Reads the answer in one pass inside the constructor and throws on a card number it cannot
 * accept, so the getters just return stored values. The flags come first, then the user, then the
 * cards.
 */
#include "app/protocol/draw_response.h"

#include <string>

#include "app/protocol/result_members.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/extensions/json_extenstions.h"

namespace Pallix {

using Corvane::Extensions::JsonExtenstions;

DrawResponse::DrawResponse(const Corvane::Runtime::Network::HeaderMap& headers,
                           std::string_view body)
    : SuccessResponse(headers, body) {
    const platform::json::Object& result = ResultMembers::Required(*this);
    isSuccess_ = !result.empty();
    // The flags keep their false defaults, and User() and CardNums() stay empty.
    if (!isSuccess_) return;

    isComplete_ = JsonExtenstions::ToBool(result, "Complete");
    isBonusChance_ = JsonExtenstions::ToBool(result, "BonusChance");
    isIncludeRare_ = JsonExtenstions::ToBool(result, "IncludeRare");
    isIncludeSecret_ = JsonExtenstions::ToBool(result, "IncludeSecret");
    // CheckMembers() reads the user's members now, so that a bad one fails with this answer and
    // not at a later getter.
    if (const platform::json::Object* user = JsonExtenstions::ToJson(result, "User"))
        user_.emplace(*user).CheckMembers();
    for (const platform::json::Object* card : ResultMembers::Objects(result, "DrawCard")) {
        // Read as 64 bits so that a number too large for int reaches the range check uncut.
        const std::int64_t orderNo = JsonExtenstions::ToLong(*card, "OrderNo");
        // Card numbers index the collection: a number below 0 (or beyond int) would index
        // outside it later, far from this answer.
        if (orderNo < 1 || orderNo > INT32_MAX)
            throw Corvane::Extensions::ArgumentException("\"OrderNo\" names no card: " +
                                                         std::to_string(orderNo));
        if (!cardNums_) cardNums_.emplace();
        cardNums_->push_back(static_cast<int>(orderNo - 1));
    }
}

std::int64_t DrawResponse::UserParam::Id() const {
    return JsonExtenstions::ToLong(Data(), "Id");
}

void DrawResponse::UserParam::CheckMembers() const {
    // The value is dropped; the call is made for the read itself.
    Id();
    UserCoinParam::CheckMembers();
}

}  // namespace Pallix

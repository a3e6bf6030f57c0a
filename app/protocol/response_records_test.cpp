/*
 * Parses hand-written launch, draw and asset bundle update answers, and checks the values read and
 * the error that each malformed answer raises. answer() wraps a result in the envelope, in either
 * key style. Failures come at two moments: most tests expect the constructor to throw, and the
 * kRows table collects such cases by error type, while the members of a launch entry are converted
 * only when their accessor is called.
 */
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/protocol/draw_response.h"
#include "app/protocol/launch_response.h"
#include "app/protocol/update_asset_bundle_response.h"
#include "toolkit/corvane_exception.h"
#include "toolkit/extensions/errors.h"

namespace Pallix {
namespace {

using Corvane::Extensions::ArgumentException;
using Corvane::Extensions::FormatException;
using Corvane::Extensions::InvalidCastException;
using Corvane::Extensions::KeyNotFoundException;
using platform::json::DateTime;

// An answer body in the clear ("Param" an object), with the envelope's keys in either case.
std::string answer(const std::string& result, bool snake = false, int resultCode = 0) {
    // The flag changes the envelope's keys only; `result` is raw JSON pasted in unchanged, so the
    // caller writes its keys in the matching style.
    if (snake)
        return R"({"param": {"version": "1.2.4.0", "supported": "1.2.0.0", "result_code": )" +
               std::to_string(resultCode) +
               R"(, "server_time": "2030-04-01T09:30:00", "session_id": "s-1", "result": )" +
               result + "}}";
    return R"({"Param": {"Version": "1.2.4.0", "Supported": "1.2.0.0", "ResultCode": )" +
           std::to_string(resultCode) +
           R"(, "ServerTime": "2030-04-01T09:30:00", "SessionId": "s-1", "Result": )" + result +
           "}}";
}

// ---- launch -------------------------------------------------------------------------------

constexpr const char* kLaunchPascal = R"({"AssetBundle": [
    {"Id": 7, "Name": "74C8C73B74005CB2BB1D2F78304F565D",
     "Hash": "00112233445566778899AABBCCDDEEFF", "CRC": 4294967295, "Type": 1,
     "CreationDate": "2030-03-01T08:00:00", "UpdateDate": "2030-03-02T08:00:00.5"},
    {"Id": 8, "Name": "CF090ECDC5CEAD1E12984C9DF6878E09",
     "Hash": "ffeeddccbbaa99887766554433221100", "CRC": 12, "Type": 0,
     "CreationDate": "2030-03-01T08:00:00", "UpdateDate": "2030-03-01T08:00:00"}]})";
// "CRC" is written as it is: "crc" would arrive as "Crc", another key.
constexpr const char* kLaunchSnake = R"({"asset_bundle": [
    {"id": 7, "name": "74C8C73B74005CB2BB1D2F78304F565D",
     "hash": "00112233445566778899AABBCCDDEEFF", "CRC": 4294967295, "type": 1,
     "creation_date": "2030-03-01T08:00:00", "update_date": "2030-03-02T08:00:00.5"},
    {"id": 8, "name": "CF090ECDC5CEAD1E12984C9DF6878E09",
     "hash": "ffeeddccbbaa99887766554433221100", "CRC": 12, "type": 0,
     "creation_date": "2030-03-01T08:00:00", "update_date": "2030-03-01T08:00:00"}]})";

// The parameter is the key style: true for snake case, false for Pascal case. Both texts describe
// the same two bundles, so one set of expectations serves for both.
class LaunchAnswer : public ::testing::TestWithParam<bool> {};

TEST_P(LaunchAnswer, ListsEveryBundleWithItsHashAndUnsignedCrc) {
    const bool snake = GetParam();
    const LaunchResponse response({}, answer(snake ? kLaunchSnake : kLaunchPascal, snake));
    ASSERT_EQ(response.AssetBundle().size(), 2u);
    const auto& theme = response.AssetBundle()[0];
    EXPECT_EQ(theme.Id(), 7);
    EXPECT_EQ(theme.Name(), "74C8C73B74005CB2BB1D2F78304F565D");
    // The hash was sent in upper case; its text form is lower case whatever the input was.
    EXPECT_EQ(theme.Hash().toString(), "00112233445566778899aabbccddeeff");
    // The largest unsigned 32-bit value. Read as a signed int it would come out as -1.
    EXPECT_EQ(theme.CRC(), 4294967295u);
    EXPECT_EQ(theme.Type(), AssetBundleType::Thame);
    EXPECT_EQ(theme.CreationDate(), (DateTime{2030, 3, 1, 8, 0, 0}));
    // The ".5" in the text is half a second, or 5,000,000 ticks, which makes a tick 100
    // nanoseconds. The fraction must survive the parse.
    EXPECT_EQ(theme.UpdateDate(),
              (DateTime{2030, 3, 2, 8, 0, 0} + platform::json::Ticks{5'000'000}));
    EXPECT_EQ(response.AssetBundle()[1].Type(), AssetBundleType::Banner);
    EXPECT_EQ(response.AssetBundle()[1].CRC(), 12u);
    EXPECT_EQ(response.SessionId(), "s-1");
}

INSTANTIATE_TEST_SUITE_P(KeyCase, LaunchAnswer, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Snake" : "Pascal"; });

// This plain test can share the name LaunchAnswer because the parameterised ones run under the
// prefix "KeyCase/".
TEST(LaunchAnswer, AnEmptyListIsNoBundles) {
    EXPECT_TRUE(LaunchResponse({}, answer(R"({"AssetBundle": []})")).AssetBundle().empty());
}

// Members of an entry are read when asked for, each failing on its own.
TEST(LaunchAnswer, AnEntrysBadMemberFailsWhenRead) {
    // Every member of this entry is spoiled or, in the case of "UpdateDate", absent. Constructing
    // the response must still succeed, because it checks only that each entry is an object.
    const LaunchResponse response(
        {}, answer(R"({"AssetBundle": [{"Id": 7.0, "Name": null, "Hash": "00112233",
                       "CRC": "1", "Type": 1.0, "CreationDate": "yesterday"}]})"));
    const auto& entry = response.AssetBundle().at(0);
    EXPECT_THROW(entry.Id(), InvalidCastException);
    EXPECT_THROW(entry.Name(), InvalidCastException);
    // Three kinds of error are kept apart: text that cannot be read, such as a hash of 8 digits
    // instead of 32, is a format error, a wrong JSON type is a cast error, and an absent key is a
    // lookup error.
    EXPECT_THROW(entry.Hash(), FormatException);
    EXPECT_THROW(entry.CRC(), InvalidCastException);
    EXPECT_THROW(entry.Type(), InvalidCastException);
    EXPECT_THROW(entry.CreationDate(), FormatException);
    EXPECT_THROW(entry.UpdateDate(), KeyNotFoundException);
}

// ---- draw ---------------------------------------------------------------------------------

TEST(DrawAnswer, ReadsTheDrawAndTurnsOrderNumbersIntoCardNumbers) {
    const DrawResponse response(
        {}, answer(R"({"Complete": true, "BonusChance": false, "IncludeRare": true,
                       "IncludeSecret": false,
                       "User": {"Id": 42, "Coin": 5, "MaxCoin": 30,
                                "CoinLastUpdateDate": "2030-04-01T09:25:00"},
                       "DrawCard": [{"OrderNo": 1}, {"OrderNo": 30}, {"OrderNo": 1}]})"));
    EXPECT_TRUE(response.IsSuccess());
    EXPECT_TRUE(response.IsComplete());
    EXPECT_FALSE(response.IsBonusChance());
    EXPECT_TRUE(response.IsIncludeRare());
    EXPECT_FALSE(response.IsIncludeSecret());
    ASSERT_TRUE(response.User().has_value());
    EXPECT_EQ(response.User()->Id(), 42);
    EXPECT_EQ(response.User()->Coin(), 5);
    EXPECT_EQ(response.User()->MaxCoin(), 30);
    EXPECT_EQ(response.User()->CoinLastUpdateDate(), (DateTime{2030, 4, 1, 9, 25, 0}));
    // Order numbers count from 1 and card numbers from 0, so 1, 30, 1 becomes 0, 29, 0. The order
    // of the draw is kept, and so is a card drawn twice.
    EXPECT_EQ(response.CardNums(), (std::vector<int>{0, 29, 0}));
}

TEST(DrawAnswer, SnakeCaseKeysReadTheSame) {
    // The coin count sent is 4294967301, which is 2 to the power of 32 plus 5; a value beyond 32
    // bits is cut down, not refused.
    const DrawResponse response(
        {}, answer(R"({"complete": false, "bonus_chance": true, "include_rare": false,
                       "include_secret": true,
                       "user": {"id": 42, "coin": 4294967301, "max_coin": 30,
                                "coin_last_update_date": "2030-04-01T09:25:00"},
                       "draw_card": [{"order_no": 3}]})",
                   true));
    EXPECT_TRUE(response.IsBonusChance());
    EXPECT_TRUE(response.IsIncludeSecret());
    EXPECT_EQ(response.User()->Coin(), 5);  // the low 32 bits
    EXPECT_EQ(response.CardNums(), (std::vector<int>{2}));
}

TEST(DrawAnswer, AnEmptyResultIsNoSuccessAndNothingElse) {
    // An empty object is a valid answer that means no draw took place, whereas a null result is an
    // error, as the table further down shows. The flags then read as false and the optional parts
    // are absent.
    const DrawResponse response({}, answer("{}"));
    EXPECT_FALSE(response.IsSuccess());
    EXPECT_FALSE(response.IsComplete());
    EXPECT_FALSE(response.User().has_value());
    EXPECT_FALSE(response.CardNums().has_value());
}

TEST(DrawAnswer, NoCardsAndNoUserLeaveThemAbsent) {
    const DrawResponse response(
        {}, answer(R"({"Complete": false, "BonusChance": false, "IncludeRare": false,
                       "IncludeSecret": false, "User": null, "DrawCard": []})"));
    // Success depends on the result having members, not on cards having been drawn. An empty
    // "DrawCard" gives no value at all, so a caller has to test for one before using the list.
    EXPECT_TRUE(response.IsSuccess());
    EXPECT_FALSE(response.User().has_value());
    EXPECT_FALSE(response.CardNums().has_value());
}

// The player record is checked while the answer is parsed, so that a bad member fails the
// call instead of whoever reads the record afterwards. The draw answer's user id is a
// number; the login answer's is a string.
std::string drawWithUser(const std::string& user) {
    // Everything except `user` is valid, so an exception from this answer can only come from the
    // player record.
    return answer(R"({"Complete": false, "BonusChance": false, "IncludeRare": false,
                      "IncludeSecret": false, "DrawCard": [], "User": )" +
                  user + "}");
}

TEST(DrawAnswer, APlayerRecordWithABadMemberFailsTheParse) {
    const std::string date = R"("CoinLastUpdateDate": "2030-04-01T09:00:00")";
    // The well-formed record goes first. It shows that the surrounding answer parses, so each
    // exception below is due to the one member that was changed.
    EXPECT_NO_THROW(
        DrawResponse({}, drawWithUser(R"({"Id": 42, "Coin": 1, "MaxCoin": 30, )" + date + "}")));
    EXPECT_THROW(
        DrawResponse({}, drawWithUser(R"({"Id": "42", "Coin": 1, "MaxCoin": 30, )" + date + "}")),
        InvalidCastException);
    // 30.0 is refused although it is a whole number: the JSON type decides, not the value.
    EXPECT_THROW(
        DrawResponse({}, drawWithUser(R"({"Id": 42, "Coin": 30.0, "MaxCoin": 30, )" + date + "}")),
        InvalidCastException);
    EXPECT_THROW(DrawResponse({}, drawWithUser(R"({"Id": 42, "MaxCoin": 30, )" + date + "}")),
                 KeyNotFoundException);
    EXPECT_THROW(DrawResponse({}, drawWithUser(R"({"Id": 42, "Coin": 1, "MaxCoin": 30,
                                                    "CoinLastUpdateDate": "soon"})")),
                 FormatException);
}

// ---- failures while parsing ---------------------------------------------------------------

template <class Response>
std::function<void()> parsing(std::string body) {
    // Holds its own copy of the body, because the call happens later, inside the test. The parsed
    // response is dropped at once, since only the exception is of interest.
    return [body] { Response({}, body); };
}

// One malformed answer and the error it must raise. The error is an enumerator because a table
// cannot hold an exception type; ParseFailures turns it back into one.
struct Row {
    const char* name;
    std::function<void()> parse;
    enum { KeyNotFound, InvalidCast, Argument, NotEnoughCoin, Maintenance } error;
};

// Lets GoogleTest print the row's name in a failure message instead of the bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The draw members that most rows leave alone, without braces, "Complete" or "DrawCard", so that
// each row can spoil or omit one of those. It must be defined above kRows: objects at namespace
// scope are initialised in the order of their definition, and the rows use this string.
const std::string kDrawFields = R"("BonusChance": false, "IncludeRare": false,
                                   "IncludeSecret": false, "User": null)";

// A null result is a cast error, while an empty object in a launch answer is a missing key. Order
// number 0 would give card -1, and 2147483649 would give 2147483648, one more than an int can
// hold; both are argument errors. The last two rows have a null result as well, but their result
// codes, 13 and 5, are raised before it is looked at.
const Row kRows[] = {
    {"LaunchResultNull", parsing<LaunchResponse>(answer("null")), Row::InvalidCast},
    {"LaunchListMissing", parsing<LaunchResponse>(answer("{}")), Row::KeyNotFound},
    {"LaunchListNull", parsing<LaunchResponse>(answer(R"({"AssetBundle": null})")),
     Row::InvalidCast},
    {"LaunchListNoArray", parsing<LaunchResponse>(answer(R"({"AssetBundle": {}})")),
     Row::InvalidCast},
    {"LaunchEntryNoObject", parsing<LaunchResponse>(answer(R"({"AssetBundle": [{}, 3]})")),
     Row::InvalidCast},
    {"DrawResultNull", parsing<DrawResponse>(answer("null")), Row::InvalidCast},
    {"DrawCompleteMissing",
     parsing<DrawResponse>(answer("{" + kDrawFields + R"(, "DrawCard": []})")), Row::KeyNotFound},
    {"DrawCompleteText",
     parsing<DrawResponse>(
         answer(R"({"Complete": "true", )" + kDrawFields + R"(, "DrawCard": []})")),
     Row::InvalidCast},
    {"DrawUserNoObject", parsing<DrawResponse>(answer(R"({"Complete": true, "BonusChance": false,
                                      "IncludeRare": false, "IncludeSecret": false,
                                      "User": [], "DrawCard": []})")),
     Row::InvalidCast},
    {"DrawCardsMissing",
     parsing<DrawResponse>(answer(R"({"Complete": true, )" + kDrawFields + "}")), Row::KeyNotFound},
    {"DrawCardsNull",
     parsing<DrawResponse>(
         answer(R"({"Complete": true, )" + kDrawFields + R"(, "DrawCard": null})")),
     Row::InvalidCast},
    {"DrawCardWithoutOrderNo",
     parsing<DrawResponse>(
         answer(R"({"Complete": true, )" + kDrawFields + R"(, "DrawCard": [{"No": 1}]})")),
     Row::KeyNotFound},
    {"DrawOrderNoReal",
     parsing<DrawResponse>(
         answer(R"({"Complete": true, )" + kDrawFields + R"(, "DrawCard": [{"OrderNo": 2.0}]})")),
     Row::InvalidCast},
    {"DrawOrderNoZero",
     parsing<DrawResponse>(
         answer(R"({"Complete": true, )" + kDrawFields + R"(, "DrawCard": [{"OrderNo": 0}]})")),
     Row::Argument},
    {"DrawOrderNoBeyondInt",
     parsing<DrawResponse>(answer(R"({"Complete": true, )" + kDrawFields +
                                  R"(, "DrawCard": [{"OrderNo": 2147483649}]})")),
     Row::Argument},
    {"DrawNotEnoughCoin", parsing<DrawResponse>(answer("null", false, 13)), Row::NotEnoughCoin},
    {"UpdateMaintenance", parsing<UpdateAssetBundleResponse>(answer("null", true, 5)),
     Row::Maintenance},
};

class ParseFailures : public ::testing::TestWithParam<Row> {};

TEST_P(ParseFailures, RaiseTheirError) {
    const Row& row = GetParam();
    // EXPECT_THROW needs the exception type at compile time, so each enumerator has its own
    // branch. A new enumerator in Row needs a branch here, or its rows would pass without being
    // parsed.
    switch (row.error) {
        case Row::KeyNotFound:
            EXPECT_THROW(row.parse(), KeyNotFoundException);
            break;
        case Row::InvalidCast:
            EXPECT_THROW(row.parse(), InvalidCastException);
            break;
        case Row::Argument:
            EXPECT_THROW(row.parse(), ArgumentException);
            break;
        case Row::NotEnoughCoin:
            EXPECT_THROW(row.parse(), Corvane::NotEnoughCoinException);
            break;
        case Row::Maintenance:
            EXPECT_THROW(row.parse(), Corvane::MaintenanceException);
            break;
    }
}

// Each row's name ends up in the test's name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, ParseFailures, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateAssetBundleAnswer, ReadsTheEnvelopeOnly) {
    // The same null result that fails a launch or draw answer is accepted here, because this
    // response reads no members from it. Result() then returns a null pointer, which a caller must
    // not dereference.
    const UpdateAssetBundleResponse response({}, answer("null"));
    EXPECT_EQ(response.Result(), nullptr);
    EXPECT_EQ(response.Version().toString(), "1.2.4.0");
}

}  // namespace
}  // namespace Pallix

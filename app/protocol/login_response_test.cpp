#include "app/protocol/login_response.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/gv.h"
#include "platform/engine/engine.h"
#include "toolkit/corvane_exception.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/testing/fresh_preferences.h"

namespace Pallix {
namespace {

using Corvane::Extensions::InvalidCastException;
using Corvane::Extensions::KeyNotFoundException;

// Storage names of themes 1 to 3. Their own text order is 3, 1, 2 ("0298" before "74C8" before
// "BD5D"), so sorting by storage name instead of readable name would fail the order test.
constexpr const char* kThame01 = "74C8C73B74005CB2BB1D2F78304F565D";
constexpr const char* kThame02 = "BD5D8D026EB38783FC84B0BC8CEC29FD";
constexpr const char* kThame03 = "0298ACC87FE21164821A5EC8A2440942";

// `counts` is pasted between the brackets as raw JSON, so a test can pass "1, 0" as well as a bad
// element such as 1.0.
std::string card(const char* thame, const std::string& counts, int drawCount) {
    return std::string(R"({"ThameId": ")") + thame + R"(", "UserCardInfo": [)" + counts +
           R"(], "DrawCount": )" + std::to_string(drawCount) + "}";
}

// All three arguments are raw JSON text, so "300.0", "null" or "[]" go in as they stand.
// `userCards` is the inside of the array: an empty string makes an empty list.
std::string answer(const std::string& userCards, const std::string& coinTime = "300",
                   const std::string& user = R"({"Id": "u-1", "Coin": 12, "MaxCoin": 30,
                                                 "CoinLastUpdateDate": "2030-04-01T09:00:00"})") {
    return R"({"Param": {"Version": "1.2.4.0", "Supported": "1.2.0.0", "ResultCode": 0,
               "ServerTime": "2030-04-01T09:30:00", "SessionId": "s-1", "Result": {
               "Information": [{"Id": 1, "Body": 2, "Url": "https://example.invalid/n/1"}],
               "User": )" +
           user + R"(, "UserCard": [)" + userCards + R"(], "CoinTime": )" + coinTime +
           R"(, "UsableTweet": true, "IsFirstLogin": false}}})";
}

class LoginAnswer : public ::testing::Test {
  protected:
    // Clears the global pointer so that a later test, above all the one that needs no gv, does not
    // find this fixture's component.
    void TearDown() override { gv::Instance = nullptr; }

    // Card counts of theme `thame` (1-based) in gv.
    std::vector<int> cardsOf(int thame) {
        // The getters below answer for the current theme, so it is selected first. The selection
        // stays on `thame` afterwards.
        state.CurrentThameNum(thame);
        std::vector<int> counts;
        for (int c = 0; c < state.CardCnt(); ++c)
            counts.push_back(state.GetCardCnt(c));
        return counts;
    }
    int drawCountOf(int thame) {
        state.CurrentThameNum(thame);
        return state.GetCurrentThameDrawCount();
    }

    // gv keeps its session in the preference store.
    Corvane::Runtime::testing::FreshPreferences preferences;
    // The order of these members matters. Preferences are fresh before gv is created, the engine
    // is built on the clock, and `state` refers to a component made by the engine; destruction
    // runs the other way round.
    platform::ManualClock clock;
    platform::Engine engine{clock};
    gv& state = engine.createObject("gv").addComponent<gv>();
};

TEST_F(LoginAnswer, FillsTheCollectionInThemeOrderWhateverOrderTheServerListed) {
    // Listed as 3, 1, 2, with different card and draw counts for each theme, so that a swapped
    // position or a draw count paired with the wrong theme shows up.
    const LoginResponse response(
        {}, answer(card(kThame03, "3, 0", 30) + "," + card(kThame01, "1, 0", 10) + "," +
                   card(kThame02, "2, 0", 20)));
    EXPECT_EQ(state.ThameCnt(), 3);
    EXPECT_EQ(cardsOf(1), (std::vector<int>{1, 0}));
    EXPECT_EQ(cardsOf(2), (std::vector<int>{2, 0}));
    EXPECT_EQ(cardsOf(3), (std::vector<int>{3, 0}));
    EXPECT_EQ(drawCountOf(1), 10);
    EXPECT_EQ(drawCountOf(3), 30);
    // The records keep the server's order.
    EXPECT_EQ(response.UserCard().at(0).ThameId(), kThame03);
}

TEST_F(LoginAnswer, ReadsThePlayerAndTheRestOfTheAnswer) {
    const LoginResponse response({}, answer(card(kThame01, "1, 2", 3)));
    ASSERT_TRUE(response.User().has_value());
    EXPECT_EQ(response.User()->Id(), "u-1");
    EXPECT_EQ(response.User()->Coin(), 12);
    EXPECT_EQ(response.User()->MaxCoin(), 30);
    // The omitted minutes and seconds count as zero, so this is 09:00:00.
    EXPECT_EQ(response.User()->CoinLastUpdateDate(), (platform::json::DateTime{2030, 4, 1, 9}));
    EXPECT_EQ(response.CoinTime(), 300);
    EXPECT_TRUE(response.UsableTweet());
    EXPECT_FALSE(response.IsFirstLogin());
    ASSERT_EQ(response.Information().size(), 1u);
    EXPECT_EQ(response.Information()[0].Body(), 2);
    EXPECT_EQ(response.Information()[0].Url(), "https://example.invalid/n/1");
    EXPECT_EQ(response.SessionId(), "s-1");
}

TEST_F(LoginAnswer, SnakeCaseKeysReadTheSame) {
    // Written out in full because answer() has only the other key style. Theme 2 comes before
    // theme 1, so the sorting is exercised here too.
    const LoginResponse response(
        {}, R"({"param": {"version": "1.2.4.0", "supported": "1.2.0.0", "result_code": 0,
               "server_time": "2030-04-01T09:30:00", "session_id": "s-1", "result": {
               "information": [], "user": {"id": "u-1", "coin": 1, "max_coin": 30,
               "coin_last_update_date": "2030-04-01T09:00:00"},
               "user_card": [{"thame_id": "BD5D8D026EB38783FC84B0BC8CEC29FD",
                              "user_card_info": [0, 4], "draw_count": 4},
                             {"thame_id": "74C8C73B74005CB2BB1D2F78304F565D",
                              "user_card_info": [5, 0], "draw_count": 5}],
               "coin_time": 600, "usable_tweet": false, "is_first_login": true}}})");
    EXPECT_EQ(cardsOf(1), (std::vector<int>{5, 0}));
    EXPECT_EQ(cardsOf(2), (std::vector<int>{0, 4}));
    EXPECT_EQ(response.CoinTime(), 600);
    EXPECT_TRUE(response.IsFirstLogin());
    EXPECT_EQ(response.User()->MaxCoin(), 30);
}

TEST_F(LoginAnswer, AThemeListedTwiceKeepsItsLastEntry) {
    // Both entries share one readable name and therefore one map slot: the theme count stays 1,
    // and the cards and the draw count both come from the second entry.
    const LoginResponse response({}, answer(card(kThame01, "1", 1) + "," + card(kThame01, "7", 7)));
    EXPECT_EQ(state.ThameCnt(), 1);
    EXPECT_EQ(cardsOf(1), (std::vector<int>{7}));
    EXPECT_EQ(drawCountOf(1), 7);
}

TEST_F(LoginAnswer, ANullUserIsAbsent) {
    const LoginResponse response({}, answer(card(kThame01, "1", 1), "300", "null"));
    EXPECT_FALSE(response.User().has_value());
}

// A bad answer changes nothing in gv: the collection from before stays.
TEST_F(LoginAnswer, FailuresLeaveTheCollectionAsItWas) {
    state.InitCardsCnt({{9, 9}}, {9});
    const std::pair<const char*, std::string> keyNotFound[] = {
        {"unknown theme", answer(card("00000000000000000000000000000000", "1, 1", 1))},
        {"storage name in lower case", answer(card("74c8c73b74005cb2bb1d2f78304f565d", "1, 1", 1))},
        {"banner bundle", answer(card("CF090ECDC5CEAD1E12984C9DF6878E09", "1, 1", 1))},
        {"no draw count",
         answer(std::string(R"({"ThameId": ")") + kThame01 + R"(", "UserCardInfo": [1, 1]})")},
        {"no IsFirstLogin",
         R"({"Param": {"Version": "1.2.4.0", "Supported": "1.2.0.0", "ResultCode": 0,
            "ServerTime": "2030-04-01T09:30:00", "SessionId": "s-1", "Result": {
            "Information": [], "User": null, "UserCard": [], "CoinTime": 300,
            "UsableTweet": true}}})"},
    };
    for (const auto& [name, body] : keyNotFound)
        EXPECT_THROW(LoginResponse({}, body), KeyNotFoundException) << name;

    const std::pair<const char*, std::string> invalidCast[] = {
        {"CoinTime a real number", answer(card(kThame01, "1, 1", 1), "300.0")},
        {"card count as text", answer(card(kThame01, "1, \"1\"", 1))},
        {"card count a real number", answer(card(kThame01, "1, 1.0", 1))},
        {"user an array", answer(card(kThame01, "1, 1", 1), "300", "[]")},
        {"UserCard entry no object", answer("3")},
        {"ThameId null", answer(R"({"ThameId": null, "UserCardInfo": [1], "DrawCount": 1})")},
    };
    for (const auto& [name, body] : invalidCast)
        EXPECT_THROW(LoginResponse({}, body), InvalidCastException) << name;

    EXPECT_THROW(LoginResponse({}, answer("")), std::out_of_range) << "no theme at all";
    EXPECT_THROW(
        LoginResponse({}, answer(card(kThame01, "1, 1", 2) + ", " + card(kThame02, "1, 0, 4", 5))),
        Corvane::Extensions::ArgumentException)
        << "counts of a card beyond the themes' cards";
    EXPECT_EQ(cardsOf(1), (std::vector<int>{9, 9}));
}

TEST_F(LoginAnswer, AServerFailureIsRaisedBeforeTheCollectionIsTouched) {
    state.InitCardsCnt({{9}}, {9});
    // "Result" is null here too. Getting the session timeout and not a cast error shows that the
    // result code is examined before the result.
    const std::string body =
        R"({"Param": {"Version": "1.2.4.0", "Supported": "1.2.0.0", "ResultCode": 10,
           "ServerTime": "2030-04-01T09:30:00", "SessionId": null, "Result": null}})";
    EXPECT_THROW(LoginResponse({}, body), Corvane::SessionTimeoutException);
    EXPECT_EQ(cardsOf(1), (std::vector<int>{9}));
}

// The player record is checked while the answer is parsed, so that a bad member fails the
// call, not whoever reads the record afterwards; the collection stays as it was. The login
// answer's user id is a string; the draw answer's is a number.
TEST_F(LoginAnswer, APlayerRecordWithABadMemberFailsTheParse) {
    state.InitCardsCnt({{9}}, {9});
    // The parsed object is dropped at once; only whether the constructor throws matters.
    const auto parse = [&](const std::string& user) {
        LoginResponse({}, answer(card(kThame01, "1", 1), "300", user));
    };
    const std::string date = R"("CoinLastUpdateDate": "2030-04-01T09:00:00")";
    EXPECT_THROW(parse(R"({"Id": 42, "Coin": 1, "MaxCoin": 30, )" + date + "}"),
                 InvalidCastException);
    EXPECT_THROW(parse(R"({"Id": "u", "Coin": "1", "MaxCoin": 30, )" + date + "}"),
                 InvalidCastException);
    EXPECT_THROW(parse(R"({"Id": "u", "Coin": 1, "MaxCoin": 30.0, )" + date + "}"),
                 InvalidCastException);
    // Here MaxCoin is absent, which is a lookup error, whereas the three records above hold a
    // member of the wrong type. The next one has a date of the right type with unreadable text, a
    // third kind of error.
    EXPECT_THROW(parse(R"({"Id": "u", "Coin": 1, )" + date + "}"), KeyNotFoundException);
    EXPECT_THROW(parse(R"({"Id": "u", "Coin": 1, "MaxCoin": 30, "CoinLastUpdateDate": "x"})"),
                 Corvane::Extensions::FormatException);
    EXPECT_EQ(cardsOf(1), (std::vector<int>{9}));
}

TEST(LoginAnswerWithoutGv, FailsRatherThanDropTheCollection) {
    // Runs without the fixture. If an earlier test had left a gv behind, the answer would parse
    // normally, so this precondition is checked first and stops the test if it does not hold.
    ASSERT_EQ(gv::Instance.get(), nullptr);
    EXPECT_THROW(LoginResponse({}, answer(card(kThame01, "1", 1))), std::logic_error);
}

}  // namespace
}  // namespace Pallix

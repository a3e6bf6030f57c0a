/*
 * Checks the failure classes against one table that holds the expected class, level and message
 * for codes 1 to 15. The table drives both the factory test and the test of messages with a
 * detail, so a new code needs a row here to be covered by them. The remaining tests cover codes
 * that yield no failure and the class under which a failure is thrown.
 */
#include "toolkit/corvane_exception.h"

#include <functional>
#include <string>
#include <typeindex>

#include <gtest/gtest.h>

namespace Corvane {
namespace {

using ErrorLevel = CorvaneException::ErrorLevel;

// The expected result for one code. The messages are written out again here instead of being taken
// from DefaultMessage, so a changed text in the table of the code under test shows up as a
// failure.
struct Row {
    int code;
    // A type_index, because std::type_info itself cannot be copied into a row.
    std::type_index type;
    ErrorLevel level;
    const char* message;
    std::function<void(std::string_view)> throwWithDetail;
};

// Hides the failure class behind one function type, so that rows for different classes fit in the
// same array.
template <class Failure>
std::function<void(std::string_view)> thrower() {
    return [](std::string_view detail) { throw Failure(detail); };
}

// Every code with its class, level and message, as the player sees them.
const Row kTable[] = {
    {1, typeid(NetworkConnectionFailedException), ErrorLevel::High, "ネットワークエラー",
     thrower<NetworkConnectionFailedException>()},
    {2, typeid(InternalServerErrorException), ErrorLevel::High, "サーバ内部エラー",
     thrower<InternalServerErrorException>()},
    {3, typeid(InvalidArgumentException), ErrorLevel::High, "パラメータ不正",
     thrower<InvalidArgumentException>()},
    {4, typeid(ParseFailedException), ErrorLevel::High, "パースエラー",
     thrower<ParseFailedException>()},
    {5, typeid(MaintenanceException), ErrorLevel::High, "メンテンナンス",
     thrower<MaintenanceException>()},
    {6, typeid(VersionNotSupportedException), ErrorLevel::High, "未対応のバージョン",
     thrower<VersionNotSupportedException>()},
    {7, typeid(AccessDeniedException), ErrorLevel::High, "アクセス権がありません",
     thrower<AccessDeniedException>()},
    {8, typeid(AuthenticationFailedException), ErrorLevel::High, "認証エラー",
     thrower<AuthenticationFailedException>()},
    {9, typeid(AccountLockException), ErrorLevel::High, "アカウントがロックされている",
     thrower<AccountLockException>()},
    {10, typeid(SessionTimeoutException), ErrorLevel::High, "セッションが切れている",
     thrower<SessionTimeoutException>()},
    {11, typeid(AssetBundleLoadFailedException), ErrorLevel::High,
     "アセットバンドルの読み込みに失敗した", thrower<AssetBundleLoadFailedException>()},
    {12, typeid(UserNotFoundException), ErrorLevel::Low, "ユーザが存在しない",
     thrower<UserNotFoundException>()},
    {13, typeid(NotEnoughCoinException), ErrorLevel::Low, "コインが不足している",
     thrower<NotEnoughCoinException>()},
    {14, typeid(NotEnoughStockCoinException), ErrorLevel::Low, "ストックコインが不足している",
     thrower<NotEnoughStockCoinException>()},
    {15, typeid(NotModifiedAssetBundleException), ErrorLevel::Low,
     "アセットバンドルの更新はありません", thrower<NotModifiedAssetBundleException>()},
};

TEST(ExceptionFactory, MakesTheClassOfEveryCode) {
    for (const auto& row : kTable) {
        // Names the code in the output of a failed check, which otherwise would not tell which row
        // it came from.
        SCOPED_TRACE(row.code);
        const auto e = ExceptionFactory::create(static_cast<ErrorCode>(row.code));
        ASSERT_NE(e, nullptr);
        const CorvaneException& made = *e;
        // CorvaneException is polymorphic, so typeid on the reference gives the class actually
        // made, not the base.
        EXPECT_EQ(std::type_index(typeid(made)), row.type);
        EXPECT_EQ(static_cast<int>(e->Code()), row.code);
        EXPECT_EQ(e->Level(), row.level);
        EXPECT_STREQ(e->what(), row.message);
    }
}

TEST(ExceptionFactory, MakesNothingForSuccessOrUnknownCodes) {
    // 0 stands for success, 16 is the first value past the last code, and the other two lie well
    // outside on either side.
    for (int code : {0, 16, -1, 1000}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ExceptionFactory::create(static_cast<ErrorCode>(code)), nullptr);
    }
}

TEST(CorvaneException, ADetailFollowsTheMessageInBrackets) {
    for (const auto& row : kTable) {
        SCOPED_TRACE(row.code);
        try {
            row.throwWithDetail("invalid response format");
            // Reached only if the call above did not throw.
            FAIL();
        } catch (const CorvaneException& e) {
            // For code 2 the expected text is サーバ内部エラー[invalid response format].
            EXPECT_EQ(std::string(e.what()),
                      std::string(row.message) + "[invalid response format]");
            EXPECT_EQ(static_cast<int>(e.Code()), row.code);
            EXPECT_EQ(e.Level(), row.level);
        }
    }
}

TEST(CorvaneException, RaisesAsItsOwnClass) {
    const auto made = ExceptionFactory::create(ErrorCode::Not_Enough_Coin);
    EXPECT_THROW(made->Raise(), NotEnoughCoinException);
    try {
        // The handlers are tried in order: an unrelated class comes first to show that it does not
        // match.
        std::rethrow_exception(made->ToExceptionPtr());
    } catch (const MaintenanceException&) {
        FAIL() << "caught as another class";
    } catch (const NotEnoughCoinException& e) {
        EXPECT_EQ(e.Level(), ErrorLevel::Low);
    }
    // The base class itself raises as the base.
    const CorvaneException plain(ErrorCode::Parse_Failed, ErrorLevel::Middle, "text");
    EXPECT_THROW(plain.Raise(), CorvaneException);
}

}  // namespace
}  // namespace Corvane

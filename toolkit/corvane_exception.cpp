/*
 * Maps result codes to fixed messages and to exception classes. A failure class takes its text
 * from DefaultMessage when it is constructed, and ExceptionFactory picks the class for a code. The
 * code values index the message table, so the order of the table, the enum and the switch in
 * create must be kept in step when a code is added.
 */
#include "toolkit/corvane_exception.h"

#include <array>

namespace Corvane {

namespace {

// Indexed by code; the messages are shown to the player as they stand.
constexpr std::array<std::string_view, 16> kMessages = {
    "",
    "ネットワークエラー",
    "サーバ内部エラー",
    "パラメータ不正",
    "パースエラー",
    "メンテンナンス",
    "未対応のバージョン",
    "アクセス権がありません",
    "認証エラー",
    "アカウントがロックされている",
    "セッションが切れている",
    "アセットバンドルの読み込みに失敗した",
    "ユーザが存在しない",
    "コインが不足している",
    "ストックコインが不足している",
    "アセットバンドルの更新はありません",
};

// Returns the failure as a pointer to its base; deleting it that way is sound because
// std::exception has a virtual destructor.
template <class Failure>
std::unique_ptr<CorvaneException> make() {
    return std::make_unique<Failure>();
}

}  // namespace

CorvaneException::CorvaneException(ErrorCode code, ErrorLevel level, const std::string& message)
    : std::runtime_error(message), code_(code), level_(level) {}

void CorvaneException::Raise() const {
    // A throw copies the static type, here the base, so a subclass has to override this to be
    // thrown as itself.
    throw *this;
}

// Goes through the virtual Raise so that the pointer holds the subclass; building it from *this
// directly would slice the failure to CorvaneException.
std::exception_ptr CorvaneException::ToExceptionPtr() const {
    try {
        Raise();
    } catch (...) {
        return std::current_exception();
    }
    return {};  // not reached: Raise always throws
}

std::string_view DefaultMessage(ErrorCode code) {
    const auto value = static_cast<std::int32_t>(code);
    // Tested while still signed: -1 would turn into a huge index after the cast. With 16 entries,
    // 15 is the last code that has a message.
    if (value < 0 || value >= static_cast<std::int32_t>(kMessages.size())) return {};
    return kMessages[static_cast<std::size_t>(value)];
}

std::unique_ptr<CorvaneException> ExceptionFactory::create(ErrorCode code) {
    switch (code) {
        case ErrorCode::None:
            return nullptr;
        case ErrorCode::Network_Connection_Failed:
            return make<NetworkConnectionFailedException>();
        case ErrorCode::Internal_Server_Error:
            return make<InternalServerErrorException>();
        case ErrorCode::Invalid_Argument:
            return make<InvalidArgumentException>();
        case ErrorCode::Parse_Failed:
            return make<ParseFailedException>();
        case ErrorCode::Maintenance:
            return make<MaintenanceException>();
        case ErrorCode::Version_Not_Supported:
            return make<VersionNotSupportedException>();
        case ErrorCode::Access_Denied:
            return make<AccessDeniedException>();
        case ErrorCode::Authentication_Failed:
            return make<AuthenticationFailedException>();
        case ErrorCode::Account_Lock:
            return make<AccountLockException>();
        case ErrorCode::Session_Timeout:
            return make<SessionTimeoutException>();
        case ErrorCode::AssetBundle_Load_Failed:
            return make<AssetBundleLoadFailedException>();
        case ErrorCode::User_Not_Found:
            return make<UserNotFoundException>();
        case ErrorCode::Not_Enough_Coin:
            return make<NotEnoughCoinException>();
        case ErrorCode::Not_Enough_Stock_Coin:
            return make<NotEnoughStockCoinException>();
        case ErrorCode::Not_Modified_Asset_Bundle:
            return make<NotModifiedAssetBundleException>();
    }
    // Reached by values that match no enumerator, such as 16 or -1.
    return nullptr;
}

}  // namespace Corvane

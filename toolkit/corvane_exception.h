#pragma once
// The failures the server reports by result code: CorvaneException with its code, its level
// and a fixed Japanese message, one class per code so that callers catch what they handle,
// and the factory that makes the class of a code.

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "toolkit/error_code.h"

namespace Corvane {

class CorvaneException : public std::runtime_error {
  public:
    enum class ErrorLevel : std::int32_t { None = 0, Low = 1, Middle = 2, High = 3 };

    CorvaneException(ErrorCode code, ErrorLevel level, const std::string& message);

    ErrorCode Code() const { return code_; }
    ErrorLevel Level() const { return level_; }

    // Throws this failure as its own class, so that a catch of that class sees it.
    [[noreturn]] virtual void Raise() const;
    // The failure as an exception_ptr of its own class, as reactive streams carry errors.
    std::exception_ptr ToExceptionPtr() const;

  private:
    ErrorCode code_;
    ErrorLevel level_;
};

// The fixed message of a code's failure class ("" for a code without one).
std::string_view DefaultMessage(ErrorCode code);

// One failure class: code, level, and the message of its code, optionally followed by a
// detail in square brackets ("サーバ内部エラー[invalid result format]").
template <class Self, ErrorCode kCode, CorvaneException::ErrorLevel kLevel>
class CorvaneFailure : public CorvaneException {
  public:
    CorvaneFailure() : CorvaneException(kCode, kLevel, std::string(DefaultMessage(kCode))) {}
    explicit CorvaneFailure(std::string_view detail)
        : CorvaneException(kCode, kLevel,
                           std::string(DefaultMessage(kCode)) + "[" + std::string(detail) + "]") {}

    [[noreturn]] void Raise() const override { throw static_cast<const Self&>(*this); }
};

template <class Self, ErrorCode kCode>
using HighLevelFailure = CorvaneFailure<Self, kCode, CorvaneException::ErrorLevel::High>;
template <class Self, ErrorCode kCode>
using LowLevelFailure = CorvaneFailure<Self, kCode, CorvaneException::ErrorLevel::Low>;

// No class has the level Middle.
// clang-format off
class NetworkConnectionFailedException final : public HighLevelFailure<NetworkConnectionFailedException, ErrorCode::Network_Connection_Failed> { using CorvaneFailure::CorvaneFailure; };
class InternalServerErrorException final : public HighLevelFailure<InternalServerErrorException, ErrorCode::Internal_Server_Error> { using CorvaneFailure::CorvaneFailure; };
class InvalidArgumentException final : public HighLevelFailure<InvalidArgumentException, ErrorCode::Invalid_Argument> { using CorvaneFailure::CorvaneFailure; };
class ParseFailedException final : public HighLevelFailure<ParseFailedException, ErrorCode::Parse_Failed> { using CorvaneFailure::CorvaneFailure; };
class MaintenanceException final : public HighLevelFailure<MaintenanceException, ErrorCode::Maintenance> { using CorvaneFailure::CorvaneFailure; };
class VersionNotSupportedException final : public HighLevelFailure<VersionNotSupportedException, ErrorCode::Version_Not_Supported> { using CorvaneFailure::CorvaneFailure; };
class AccessDeniedException final : public HighLevelFailure<AccessDeniedException, ErrorCode::Access_Denied> { using CorvaneFailure::CorvaneFailure; };
class AuthenticationFailedException final : public HighLevelFailure<AuthenticationFailedException, ErrorCode::Authentication_Failed> { using CorvaneFailure::CorvaneFailure; };
class AccountLockException final : public HighLevelFailure<AccountLockException, ErrorCode::Account_Lock> { using CorvaneFailure::CorvaneFailure; };
class SessionTimeoutException final : public HighLevelFailure<SessionTimeoutException, ErrorCode::Session_Timeout> { using CorvaneFailure::CorvaneFailure; };
class AssetBundleLoadFailedException final : public HighLevelFailure<AssetBundleLoadFailedException, ErrorCode::AssetBundle_Load_Failed> { using CorvaneFailure::CorvaneFailure; };
class UserNotFoundException final : public LowLevelFailure<UserNotFoundException, ErrorCode::User_Not_Found> { using CorvaneFailure::CorvaneFailure; };
class NotEnoughCoinException final : public LowLevelFailure<NotEnoughCoinException, ErrorCode::Not_Enough_Coin> { using CorvaneFailure::CorvaneFailure; };
class NotEnoughStockCoinException final : public LowLevelFailure<NotEnoughStockCoinException, ErrorCode::Not_Enough_Stock_Coin> { using CorvaneFailure::CorvaneFailure; };
class NotModifiedAssetBundleException final : public LowLevelFailure<NotModifiedAssetBundleException, ErrorCode::Not_Modified_Asset_Bundle> { using CorvaneFailure::CorvaneFailure; };
// clang-format on

class ExceptionFactory {
  public:
    // A new failure of the class whose code is `code`, made without a detail; nullptr for 0 and
    // every value outside 1-15.
    static std::unique_ptr<CorvaneException> create(ErrorCode code);
};

}  // namespace Corvane

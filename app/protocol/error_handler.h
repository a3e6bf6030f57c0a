#pragma once
// How server failures reach the player. ErrorHandler shows the shared error dialog for a
// screen and calls the screen back; the pipeline notices are the request pipeline's own
// answers to maintenance, an unsupported version and an expired session, which never reach
// a screen and end in a return to the main menu.
#include <exception>
#include <functional>

#include "toolkit/corvane_exception.h"
#include "toolkit/error_code.h"
#include "toolkit/utils/unique_component.h"

namespace Pallix {

class ErrorHandler : public Corvane::Runtime::Utils::UniqueComponent<ErrorHandler> {
  public:
    using ErrorLevel = Corvane::CorvaneException::ErrorLevel;
    using CompleteHandler = std::function<void(ErrorLevel)>;

    static constexpr const char* Caption = "ERROR";
    static constexpr const char* Message = "サーバーエラー";

    // Kept for screens that want it; handle() does not use it.
    const CompleteHandler& Handler() const { return handler_; }
    void Handler(CompleteHandler handler) { handler_ = std::move(handler); }

    // Shows the error dialog and calls `handler` (may be empty) with the code's level once it
    // is closed. A code without a failure class, or of level None, shows nothing and never
    // calls back. With no MessageBox in the scene the dialog is only logged (NoMessageBoxPrefix
    // and its caption) and `handler` is never called, since nobody can close it.
    void handle(Corvane::ErrorCode code, CompleteHandler handler);

  private:
    CompleteHandler handler_;
};

// The log line of a dialog that could not be shown for want of a MessageBox, before its caption.
inline constexpr const char* NoMessageBoxPrefix = "[ErrorHandler] no MessageBox for: ";

// The request pipeline's notices. Each lowers the loading overlay once, shows its one-button
// dialog and, when it is closed, sends the player back to the main menu; with no MessageBox,
// as for ErrorHandler::handle, the notice is logged and nothing follows.
namespace PipelineNotices {

inline constexpr const char* MaintenanceCaption = "メンテナンスのお知らせ";
inline constexpr const char* MaintenanceMessage =
    "メンテナンス中の為、\nゲームをプレイできません。\n\n "
    "恐れ入りますが、\n今しばらくお待ちください。";
inline constexpr const char* VersionCaption = "新バージョンのお知らせ";
inline constexpr const char* VersionMessage =
    "新しいバージョンが配信されています。\nストアへ遷移します。";
inline constexpr const char* SessionCaption = "エラー";
inline constexpr const char* SessionMessage =
    "セッションの有効期限が切れました\nタイトルへ遷移します";

void onMaintenance();
// Opens GameConfig::Store_Url in the system browser once the notice is closed.
void onVersionNotSupported();
// Signs the player out (gv.IsLogin false) before the notice shows.
void onSessionTimeout();

// Runs the notice for a MaintenanceException, VersionNotSupportedException or
// SessionTimeoutException and returns true; any other error (or none) is left to the
// caller and returns false.
bool handle(const std::exception_ptr& error);

}  // namespace PipelineNotices

}  // namespace Pallix

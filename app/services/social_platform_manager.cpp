#include "app/services/social_platform_manager.h"

#include <exception>
#include <stdexcept>

#include "app/core/gv.h"
#include "app/ui/message_box.h"
#include "app/ui/now_loading.h"
#include "platform/engine/log.h"
#include "platform/rx/observable.h"
#include "toolkit/corvane_exception.h"

namespace Pallix {

namespace {

namespace rx = platform::rx;
using platform::social::LocalUser;

constexpr const char* kConsentCaption = "データ連携";
constexpr const char* kConsentMessage =
    "{0}\nと連携することでデータを紛失から守ることができます。\n"
    "既に他の端末で連携していた場合はその端末と同じデータになります。\n連携しますか？";
constexpr const char* kAuthErrorCaption = "認証エラー";
constexpr const char* kAuthErrorMessage = "再度認証する場合はアプリを再起動してください。";

// The player declined the linking question.
class ConsentDeclined : public std::runtime_error {
  public:
    ConsentDeclined() : std::runtime_error("[SocialPlatformManager] linking declined") {}
};

std::string formatted(std::string text, const std::string& value) {
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// The dialog's choice once the player closed it. No dialog in the scene is an error.
rx::Observable<MessageBox::Selected> dialog(const std::string& caption, const std::string& message,
                                            bool yesno) {
    return rx::create<MessageBox::Selected>([=](rx::ObserverPtr<MessageBox::Selected> o) {
        MessageBox* box = MessageBox::Instance.get();
        if (!box) throw std::logic_error("[SocialPlatformManager] no message box to ask with");
        box->show(
            caption, message,
            [o](MessageBox::Selected selected) {
                o->onNext(selected);
                o->onCompleted();
            },
            yesno);
    });
}

bool consentStored() {
    return gv::Instance && gv::Instance->IsApplovedLingToSocialPlatform();
}

}  // namespace

SocialPlatformManager::SocialPlatformManager() {
    auto& sdk = platform::social::GameServices::current();
    sdk.initialize(platform::social::ClientConfiguration::defaultConfiguration());
    sdk.activate();
}

SocialPlatformManager::~SocialPlatformManager() {
    *alive_ = false;
}

rx::Observable<std::string> SocialPlatformManager::getUserId() {
    return rx::defer([this] {
        rx::Observable<std::string> id;
        if (consentStored()) {
            id = loginId();
        } else {
            const std::string message = formatted(kConsentMessage, getSocialPlatformName());
            id = dialog(kConsentCaption, message, true)
                     .selectMany([this](const MessageBox::Selected& selected) {
                         if (selected != MessageBox::Selected::Yes)
                             return rx::throwError<std::string>(ConsentDeclined());
                         // Stored before the sign-in, so that a failed one does not ask again.
                         if (gv::Instance) gv::Instance->IsApplovedLingToSocialPlatform(true);
                         return loginId();
                     });
        }
        return id
            .catchError<Corvane::AuthenticationFailedException>(
                [](const Corvane::AuthenticationFailedException&) {
                    return dialog(kAuthErrorCaption, kAuthErrorMessage, false)
                        .select([](const MessageBox::Selected&) { return std::string(); })
                        .catchError<std::exception>(
                            [](const std::exception&) { return rx::just(std::string()); });
                })
            .catchError<std::exception>([](const std::exception& e) {
                platform::Log::info(std::string("[SocialPlatformManager::getUserId] ") + e.what());
                return rx::just(std::string());
            });
    });
}

rx::Observable<std::string> SocialPlatformManager::loginId() {
    return login().select([](LocalUser* const& user) { return user->id(); });
}

rx::Observable<LocalUser*> SocialPlatformManager::login() {
    return rx::create<LocalUser*>([this](rx::ObserverPtr<LocalUser*> o) {
        if (isLoginFailed) {
            o->onError(Corvane::AuthenticationFailedException().ToExceptionPtr());
            return;
        }
        LocalUser& user = platform::social::Social::localUser();
        if (user.authenticated()) {
            o->onNext(&user);
            o->onCompleted();
            return;
        }
        if (NowLoading::Instance) NowLoading::Instance->show();
        std::weak_ptr<bool> alive = alive_;
        user.authenticate([this, alive, o, &user](bool success) {
            if (NowLoading::Instance) NowLoading::Instance->hide();
            const auto living = alive.lock();
            if (success) {
                o->onNext(&user);
                o->onCompleted();
                return;
            }
            if (living && *living) isLoginFailed = true;
            o->onError(Corvane::AuthenticationFailedException().ToExceptionPtr());
        });
    });
}

}  // namespace Pallix

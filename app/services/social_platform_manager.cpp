/*
 * Produces the platform user id for the login, or an empty string. getUserId() settles the consent
 * first, then goes through loginId() to login(), which reuses a signed-in user or starts the SDK's
 * sign-in. Errors travel back up the same stream, where getUserId() turns them into "". The
 * consent lives in gv, while isLoginFailed lasts only as long as this manager.
 */
#include "app/services/social_platform_manager.h"

#include <exception>
#include <stdexcept>

#include "app/helper/etc_helper.h"
#include "app/state/gv.h"
#include "app/ui/message_box.h"
#include "app/ui/now_loading.h"
#include "platform/engine/log.h"
#include "platform/rx/observable.h"
#include "toolkit/corvane_exception.h"

namespace Pallix {

namespace {

namespace rx = platform::rx;
using Helper::EtcHelper;
using platform::social::LocalUser;

// The player declined the linking question.
class ConsentDeclined : public std::runtime_error {
  public:
    ConsentDeclined() : std::runtime_error("[SocialPlatformManager] linking declined") {}
};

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

std::string SocialPlatformManager::consentQuestion() {
    std::string text = ConsentMessage;
    // The message must contain "{0}": without it find() gives npos and replace() throws. The 3 is
    // the placeholder's length.
    text.replace(text.find("{0}"), 3, PlatformName);
    return text;
}

rx::Observable<std::string> SocialPlatformManager::getUserId() {
    // Deferred, so that the stored consent is read at each subscription and not once when the
    // stream is built.
    return rx::defer([this] {
        rx::Observable<std::string> id;
        if (consentStored()) {
            id = loginId();
        } else {
            id = EtcHelper::YesNoAsObservable(MessageBox::Instance.get(), ConsentCaption,
                                              consentQuestion())
                     .selectMany([this](const MessageBox::Selected& selected) {
                         if (selected != MessageBox::Selected::Yes)
                             return rx::throwError<std::string>(ConsentDeclined());
                         // Stored before the sign-in, so that a failed one does not ask again.
                         if (gv::Instance) gv::Instance->IsApplovedLingToSocialPlatform(true);
                         return loginId();
                     });
        }
        // The order of the handlers matters. A failed sign-in must meet the first one, which shows
        // the dialog; the general one would turn it into "" silently. A declined consent passes
        // the first and is only logged by the second. The inner catchError covers the dialog's own
        // stream failing.
        return id
            .catchError<Corvane::AuthenticationFailedException>(
                [](const Corvane::AuthenticationFailedException&) {
                    return EtcHelper::ConfirmAsObservable(MessageBox::Instance.get(),
                                                          AuthErrorCaption, AuthErrorMessage)
                        .select([](const rx::Unit&) { return std::string(); })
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
        // Set by an earlier failed sign-in; the player is told to restart the app, so the SDK is
        // not asked again.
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
        // Weak, so that a pending callback does not keep the flag alive after the manager.
        std::weak_ptr<bool> alive = alive_;
        user.authenticate([this, alive, o, &user](bool success) {
            if (NowLoading::Instance) NowLoading::Instance->hide();
            const auto living = alive.lock();
            if (success) {
                o->onNext(&user);
                o->onCompleted();
                return;
            }
            // The only use of this in the callback, so it needs the manager to be alive. The
            // observer is held by the callback itself and gets its result either way.
            if (living && *living) isLoginFailed = true;
            o->onError(Corvane::AuthenticationFailedException().ToExceptionPtr());
        });
    });
}

}  // namespace Pallix

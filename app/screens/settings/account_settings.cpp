/*
 * Shows whether the account is linked and carries out linking, unlinking and deleting. No link
 * state is kept here: refresh() reads it from ServiceCalls, so it has to run after whatever may
 * have changed it. Linking and deleting finish later and raise the NowLoading overlay, which each
 * way out of them must take down again. Their failures meet in onError(), and the subscriptions
 * are tied to this component by addTo.
 */
#include "app/screens/settings/account_settings.h"

#include <fmt/format.h>

#include "app/core/config.h"
#include "app/core/game_environment.h"
#include "app/protocol/error_handler.h"
#include "app/protocol/social_platform_type.h"
#include "app/protocol/web_api.h"
#include "app/screens/settings/settings_texts.h"
#include "app/services/account_deletion.h"
#include "app/services/login_answer.h"
#include "app/services/service_calls.h"
#include "app/ui/message_box.h"
#include "app/ui/now_loading.h"
#include "app/ui/ui_palette.h"
#include "platform/engine/log.h"
#include "toolkit/corvane_exception.h"

namespace Pallix {

namespace Texts = SettingsTexts;
using Selected = MessageBox::Selected;

void AccountSettings::start() {
    Link->onClick()
        .subscribe([this](const platform::rx::Unit&) {
            // Asked at the press, not when subscribing, since the same button links and unlinks in
            // turn.
            if (ServiceCalls::isLinked())
                askToUnlink();
            else
                link();
        })
        .addTo(*this);
    Delete->onClick().subscribe([this](const platform::rx::Unit&) { askToDelete(); }).addTo(*this);
    refresh();
}

void AccountSettings::refresh() {
    const std::string platformName = ServiceCalls::socialPlatformName();
    const bool linked = ServiceCalls::isLinked();
    // Only the linked text has a place for the account's name, so only that branch passes it.
    Status->text = linked ? fmt::format(fmt::runtime(Texts::Linked), platformName,
                                        ServiceCalls::linkedAccountName())
                          : fmt::format(fmt::runtime(Texts::NotLinked), platformName);
    LinkLabel->text = linked ? Texts::Unlink : Texts::Link;
    // Linking is what the row recommends; unlinking is offered, not pressed on the player.
    LinkPlate->color = linked ? UiPalette::SecondaryButton : UiPalette::PrimaryButton;
    LinkLabel->color = linked ? UiPalette::SecondaryLabel : UiPalette::PrimaryLabel;
}

void AccountSettings::link() {
    // The first start's path: the question, the sign-in; then the login links the id.
    ServiceCalls::socialUserId()
        .subscribe([this](const std::string& id) {
            if (id.empty()) {  // declined, or the sign-in failed and said so
                // No login was sent and no overlay was raised yet, so redrawing the row is all
                // there is to do.
                refresh();
                return;
            }
            NowLoading::Instance->show();
            WebAPI::Login(id, SocialPlatformType::PlayGamesServices)
                .subscribe(
                    [this](const LoginResponse& response) {
                        try {
                            // Applying the answer can throw. The catch sends that down the same
                            // path as a failed call; otherwise the overlay would stay up and the
                            // player would be told nothing.
                            LoginAnswer::apply(response);
                        } catch (...) {
                            onError(std::current_exception());
                            return;
                        }
                        NowLoading::Instance->hide();
                        refresh();
                        MessageBox::Instance->confirm(
                            Texts::LinkedCaption,
                            fmt::format(fmt::runtime(Texts::LinkedMessage),
                                        ServiceCalls::socialPlatformName()),
                            [](Selected) {});
                    },
                    [this](std::exception_ptr error) { onError(error); }, [] {})
                .addTo(*this);
        })
        .addTo(*this);
}

void AccountSettings::askToUnlink() {
    MessageBox::Instance->yesNo(
        Texts::UnlinkCaption,
        fmt::format(fmt::runtime(Texts::UnlinkMessage), ServiceCalls::socialPlatformName()),
        [this](Selected selected) {
            if (selected != Selected::Yes) return;
            // Comes before refresh(), which reads back the state this changes.
            ServiceCalls::unlink();
            refresh();
        });
}

void AccountSettings::askToDelete() {
    MessageBox::Instance->yesNo(Texts::DeleteCaption, Texts::DeleteWarning, [this](Selected first) {
        if (first != Selected::Yes) return;
        // Asked from inside the first answer, so the account is deleted only after two separate
        // Yes answers; any other answer to either question leaves it alone.
        MessageBox::Instance->yesNo(Texts::DeleteConfirmCaption, Texts::DeleteConfirm,
                                    [this](Selected second) {
                                        if (second == Selected::Yes) deleteAccount();
                                    });
    });
}

void AccountSettings::deleteAccount() {
    NowLoading::Instance->show();
    AccountDeletion::deleteAccount()
        .subscribe(
            [](const platform::rx::Unit&) {
                NowLoading::Instance->hide();
                // The start screen raises its own overlay.
                MessageBox::Instance->confirm(Texts::DeletedCaption, Texts::Deleted, [](Selected) {
                    // Runs when the dialog is answered, so the player can read it before the scene
                    // changes.
                    GameEnvironment::Instance().reset(Config::Scene::Startup);
                });
            },
            [this](std::exception_ptr error) { onError(error); }, [] {})
        .addTo(*this);
}

void AccountSettings::onError(const std::exception_ptr& error) {
    platform::Log::error("[AccountSettings] Error " + platform::rx::describeError(error));
    NowLoading::Instance->hide();
    try {
        // Rethrowing is how the type behind the pointer is found out: a CorvaneException has a
        // code for the shared handler, anything else gets the plain dialog. Both redraw the row
        // once the player is done.
        std::rethrow_exception(error);
    } catch (const Corvane::CorvaneException& e) {
        ErrorHandler::Instance->handle(e.Code(), [this](ErrorHandler::ErrorLevel) { refresh(); });
    } catch (...) {
        MessageBox::Instance->show(
            "ERROR", "エラーが発生しました", [this](Selected) { refresh(); }, false);
    }
}

}  // namespace Pallix

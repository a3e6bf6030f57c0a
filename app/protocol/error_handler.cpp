#include "app/protocol/error_handler.h"

#include <memory>

#include "app/core/game_config.h"
#include "app/core/game_environment.h"
#include "app/state/gv.h"
#include "app/ui/message_box.h"
#include "app/ui/now_loading.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"

namespace Pallix {

namespace {

// The follow-up is what closing the dialog does. Without a dialog nobody closes one, and
// running it at once would turn a follow-up that tries again (the startup screen's launch)
// into a loop as fast as the server answers: the notice is logged and nothing follows.
void confirmThen(const char* caption, const char* message, std::function<void()> then) {
    if (auto* box = MessageBox::Instance.get()) {
        box->confirm(caption, message, [then = std::move(then)](MessageBox::Selected) { then(); });
        return;
    }
    platform::Log::warning(std::string(NoMessageBoxPrefix) + caption);
}

void hideLoading() {
    if (auto* loading = NowLoading::Instance.get()) loading->hide();
}

void backToMainMenu() {
    GameEnvironment::Instance().reset();
}

}  // namespace

void ErrorHandler::handle(Corvane::ErrorCode code, CompleteHandler handler) {
    std::shared_ptr<Corvane::CorvaneException> e = Corvane::ExceptionFactory::create(code);
    if (!e || e->Level() == ErrorLevel::None) return;
    const ErrorLevel level = e->Level();
    confirmThen(Caption, Message, [level, handler = std::move(handler)] {
        if (handler) handler(level);
    });
}

namespace PipelineNotices {

void onMaintenance() {
    hideLoading();
    confirmThen(MaintenanceCaption, MaintenanceMessage, backToMainMenu);
}

void onVersionNotSupported() {
    hideLoading();
    confirmThen(VersionCaption, VersionMessage, [] {
        platform::Application::openURL(GameConfig::Store_Url);
        backToMainMenu();
    });
}

void onSessionTimeout() {
    if (auto* state = gv::Instance.get()) state->IsLogin(false);
    hideLoading();
    confirmThen(SessionCaption, SessionMessage, backToMainMenu);
}

bool handle(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const Corvane::MaintenanceException&) {
        onMaintenance();
    } catch (const Corvane::VersionNotSupportedException&) {
        onVersionNotSupported();
    } catch (const Corvane::SessionTimeoutException&) {
        onSessionTimeout();
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace PipelineNotices

}  // namespace Pallix

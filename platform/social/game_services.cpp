/*
 * Answers sign-in requests for the local user and hands each outcome over through the main-thread
 * queue. A request is answered from the account file's state if that already says signed in;
 * otherwise its callback joins waiting_, and the first one there starts either the sheet or an
 * unattended timer. Both ways end in finish(), which stores the sign-in and empties the list.
 * initialize() has to come before a sign-in can succeed, and activate() before Social::localUser()
 * can be used.
 */
#include "platform/social/game_services.h"

#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/rx/frame_streams.h"
#include "platform/social/sign_in_sheet.h"

namespace platform::social {

// ---- local user ---------------------------------------------------------------------------

bool LocalUser::authenticated() const {
    // account_ is null until initialize(), so before that the user simply reads as signed out,
    // with an empty id and name.
    return sdk_.account_ && sdk_.account_->signedIn();
}

std::string LocalUser::id() const {
    return authenticated() ? sdk_.account_->userId() : std::string();
}

std::string LocalUser::userName() const {
    return authenticated() ? AccountFile::desktopUserName() : std::string();
}

void LocalUser::authenticate(std::function<void(bool)> callback) {
    sdk_.authenticate(std::move(callback));
}

// ---- the SDK ------------------------------------------------------------------------------

GameServices::GameServices(Engine& engine)
    : engine_(engine),
      settings_(SignInSettings::load()),
      post_(engine.service<MainThreadQueue>().poster()) {}

GameServices::~GameServices() {
    timers_.dispose();
    // Another SDK may have been activated since; its pointer must survive this one's end.
    if (Social::active_ == this) Social::active_ = nullptr;
}

GameServices& GameServices::current() {
    return Engine::current().service<GameServices>();
}

void GameServices::initialize(const ClientConfiguration&) {
    if (account_) return;
    account_ = std::make_unique<AccountFile>();
    if (settings_.startSignedIn && !account_->signedIn()) account_->setSignedIn(true);
    Log::info(std::string("[GameServices] initialized; ") +
              (account_->signedIn() ? "signed in" : "not signed in"));
}

void GameServices::activate() {
    Social::active_ = this;
}

void GameServices::authenticate(std::function<void(bool)> callback) {
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
    if (!callback) callback = [](bool) {};
    if (!account_) {
        Log::error("[GameServices] authenticate before initialize");
        post_([callback] { callback(false); });
        return;
    }
    if (account_->signedIn()) {
        post_([callback] { callback(true); });
        return;
    }
    waiting_.push_back(std::move(callback));
    if (waiting_.size() > 1) return;  // joins the sign-in under way
    if (settings_.unattended) {
        // The token expires with this SDK, so a late timer does not touch a destroyed object.
        std::weak_ptr<bool> alive = alive_;
        timers_.add(rx::timer(settings_.unattendedDelaySeconds).subscribe([this, alive](auto) {
            if (alive.lock()) finish(!settings_.signInFails);
        }));
        return;
    }
    openSheet();
}

void GameServices::openSheet() {
    std::weak_ptr<bool> alive = alive_;
    SignInSheet::open(engine_, AccountFile::desktopUserName(), settings_.signInSeconds,
                      [this, alive](SignInSheet::Choice choice) {
                          if (!alive.lock()) return;
                          finish(choice == SignInSheet::Choice::SignIn && !settings_.signInFails);
                      });
}

// A sign-in that setSignedIn() reports as not done counts as failed for the callers too. Emptying
// waiting_ lets the next authenticate() find itself first and start a sign-in of its own.
void GameServices::finish(bool success) {
    if (success && !account_->setSignedIn(true)) success = false;
    Log::info(std::string("[GameServices] sign-in ") + (success ? "succeeded" : "failed"));
    // Handed over in the next frame, so no callback runs inside the tap that caused it.
    for (auto& callback : std::exchange(waiting_, {}))
        post_([callback = std::move(callback), success] { callback(success); });
}

// ---- the platform's social interface ------------------------------------------------------

LocalUser& Social::localUser() {
    if (!active_) throw std::logic_error("Social::localUser: no sign-in SDK was activated");
    return active_->localUser();
}

bool Social::active() {
    return active_ != nullptr;
}

}  // namespace platform::social

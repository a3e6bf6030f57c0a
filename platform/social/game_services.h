#pragma once
// The game-services sign-in SDK. No platform account service can be reached from here, so
// this one signs the desktop user in through a sheet of its own drawn over the app (an
// account line, sign-in and cancel buttons), and remembers a sign-in in its own file
// (account_file.h), so that the next start is signed in already. Its settings asset
// (sign_in_settings.h) switches in failures and unattended sign-ins.
//
// Set up once: initialize(ClientConfiguration::defaultConfiguration()), then activate(), after
// which Social::localUser() is this SDK's user.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/rx/composite_disposable.h"
#include "platform/social/account_file.h"
#include "platform/social/sign_in_settings.h"

namespace platform::social {

struct ClientConfiguration {
    bool requestServerAuthCode = false;
    bool requestEmail = false;
    static ClientConfiguration defaultConfiguration() { return {}; }
};

class GameServices;

class LocalUser {
  public:
    bool authenticated() const;
    // Stable per desktop user and account file, opaque; "" until signed in.
    std::string id() const;
    // The name the sign-in shows for the account (the sheet's account line); "" until signed in.
    std::string userName() const;
    // Signs in (the sheet, unless signed in already or unattended) and calls `callback`
    // once, on the main thread in a later frame, with whether the player is signed in.
    void authenticate(std::function<void(bool success)> callback);

  private:
    friend class GameServices;
    explicit LocalUser(GameServices& sdk) : sdk_(sdk) {}
    GameServices& sdk_;
};

class GameServices final : public EngineService {
  public:
    explicit GameServices(Engine& engine);
    ~GameServices() override;

    // The SDK of the current engine, made on first use.
    static GameServices& current();

    void initialize(const ClientConfiguration& configuration);
    bool initialized() const { return account_ != nullptr; }
    // Makes this SDK the platform's social interface (Social::localUser()).
    void activate();

    SignInSettings& settings() { return settings_; }
    LocalUser& localUser() { return user_; }

  private:
    friend class LocalUser;
    void authenticate(std::function<void(bool)> callback);
    void openSheet();
    void finish(bool success);

    Engine& engine_;
    SignInSettings settings_;
    MainThreadQueue::Poster post_;
    std::unique_ptr<AccountFile> account_;
    LocalUser user_{*this};
    std::vector<std::function<void(bool)>> waiting_;  // callbacks of the sign-in under way
    rx::CompositeDisposable timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The platform's social interface: the local user of the activated SDK.
class Social {
  public:
    // std::logic_error when no SDK was activated.
    static LocalUser& localUser();
    static bool active();

  private:
    friend class GameServices;
    static inline GameServices* active_ = nullptr;
};

}  // namespace platform::social

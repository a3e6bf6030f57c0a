#pragma once
// Links the player's data to the platform's game-services account: asks for consent (at each
// sign-in until the player agrees, remembered in gv), signs in through the sign-in SDK and
// yields the platform user id that the login sends. It never fails towards its caller:
// whatever goes wrong, the id is empty and the login goes ahead unlinked.

#include <memory>
#include <string>

#include "app/protocol/social_platform_type.h"
#include "platform/rx/observable.h"
#include "platform/social/game_services.h"

namespace Pallix {

class SocialPlatformManager {
  public:
    static constexpr const char* PlatformName = "Google Play Games";
    static constexpr const char* ConsentCaption = "データ連携";
    // {0} is the platform's name.
    static constexpr const char* ConsentMessage =
        "{0}\nと連携することでデータを紛失から守ることができます。\n"
        "既に他の端末で連携していた場合はその端末と同じデータになります。\n連携しますか？";
    static constexpr const char* AuthErrorCaption = "認証エラー";
    static constexpr const char* AuthErrorMessage =
        "再度認証する場合はアプリを再起動してください。";

    // Sets the current engine's sign-in SDK up with its default configuration and activates
    // it as the platform's social interface.
    SocialPlatformManager();
    ~SocialPlatformManager();
    SocialPlatformManager(const SocialPlatformManager&) = delete;
    SocialPlatformManager& operator=(const SocialPlatformManager&) = delete;

    // One text, the platform user id or "", then completion; never fails. Each subscription
    // starts anew: the consent question, the sign-in, the "認証エラー" dialog.
    platform::rx::Observable<std::string> getUserId();
    // The signed-in local user, or AuthenticationFailedException. After one failed sign-in
    // every later one of this run fails at once, without the SDK.
    platform::rx::Observable<platform::social::LocalUser*> login();

    SocialPlatformType getType() const { return SocialPlatformType::PlayGamesServices; }
    std::string getSocialPlatformName() const { return PlatformName; }
    // The linking question as the player reads it.
    static std::string consentQuestion();

  private:
    platform::rx::Observable<std::string> loginId();

    bool isLoginFailed = false;
    // Sign-in callbacks may come after this manager has gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Pallix

#pragma once
// The main menu: signs the player in once per run (platform user id, then the login call),
// copies the answer into gv, lays out one banner button per theme banner and opens the
// theme screen for the banner picked. Two buttons open outside pages in the browser.
#include <exception>
#include <string>
#include <vector>

#include "app/content/prepared_pictures.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/ui/button.h"
#include "toolkit/utils/unique_component.h"

namespace Pallix {

class LoginResponse;

class MainMenuUI : public Corvane::Runtime::Utils::UniqueComponent<MainMenuUI> {
  public:
    // Set in the screen layout.
    platform::Handle<platform::GameObject> thameNodeRoot;
    platform::Handle<platform::ui::Button> specialEvent;
    platform::Handle<platform::ui::Button> plivacyPolicy;
    platform::Handle<platform::ui::Button> settings;
    const platform::Template* BannerNodeTemplate = nullptr;

    static constexpr const char* ErrorTriggerName = "ErrorTrigger";

    void LoadBanner();
    void OnClick_Thame(int num);

    // The banners the menu shows, for preparing them before it is built; the table must have
    // been loaded.
    static std::vector<PreparedPictures::Request> Pictures();

  protected:
    void start() override;

  private:
    void login(const std::string& socialPlatformId);
    // Reads every member it needs before writing any of them into gv: an answer that
    // cannot be read leaves gv as it was.
    void applyLogin(const LoginResponse& response);
    void onLoginError(const std::exception_ptr& error);
    // The error dialog (the shared one for a server's code), then the menu anew.
    void showErrorThenReload(const std::exception_ptr& error);
    void launchThenLoadBanner();
    void onBanners(const std::exception_ptr& error);

    platform::Handle<platform::GameObject> errorTrigger_;
};

}  // namespace Pallix

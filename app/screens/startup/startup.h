#pragma once
// The startup screen: fetches the bundle catalogue through the launch call, launching again
// after each failure until one succeeds, then leaves for the main menu - at once in release
// builds, after the test menu's start confirmation where the menu is built in.
#include <optional>

#include "toolkit/behaviour.h"

namespace Pallix {

class Startup : public Corvane::Runtime::MyBehaviour {
  public:
    // Whether the test menu is shown; the build setting unless a run or a test chose.
    static inline std::optional<bool> DebugMenuOverride;
    static bool DebugMenuEnabled();

    static constexpr const char* ClearCacheLabel = "キャッシュクリア";
    static constexpr const char* StartLabel = "起動";
    static constexpr const char* StartCaption = "メッセージボックステスト";
    static constexpr const char* StartMessage =
        "アプリを起動しますか？\nこれはメッセージボックスの起動テストも兼ねています。";

    void launch();
    // Asks for the main menu once; later calls do nothing.
    void sceneTransition();

    bool IsTransitionStarted() const { return isTransitionStarted; }
    bool ReceiveLaunchRequest() const { return receiveLaunchRequest; }

  protected:
    void start() override;

  private:
    void onGui();
    void onLaunchError(const std::exception_ptr& error);

    bool isTransitionStarted = false;
    bool receiveLaunchRequest = false;
};

}  // namespace Pallix

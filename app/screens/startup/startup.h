#pragma once
// The startup screen: fetches the bundle catalogue through the launch call, launching again
// after each failure until one succeeds, then leaves for the main menu - at once in release
// builds, after the test menu's start confirmation where the menu is built in. The screen
// fades in and is held in full view for a moment: the way to the main menu waits for that.
#include <optional>

#include "platform/engine/object.h"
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

    static constexpr double FadeInSeconds = 0.5;
    static constexpr double HeldSeconds = 0.5;  // in full view after the fade-in

    // Set in the screen layout: whether the screen fades in (the scene transition's fade,
    // laid over the finished picture, so that the fade repaints nothing).
    bool fadesIn = false;

    void launch();
    // Asks for the main menu once, when the screen has been seen; later calls do nothing.
    void sceneTransition();

    bool IsTransitionStarted() const { return isTransitionStarted; }
    bool ReceiveLaunchRequest() const { return receiveLaunchRequest; }
    // The fade-in is over (alpha 1).
    bool IsFadedIn() const { return shownFor_ >= FadeInSeconds; }

  protected:
    void start() override;
    void update() override;

  private:
    void onGui();
    void onLaunchError(const std::exception_ptr& error);

    bool isTransitionStarted = false;
    bool receiveLaunchRequest = false;
    bool transitionWanted_ = false;
    double shownFor_ = 0;  // engine time since the screen started
};

}  // namespace Pallix

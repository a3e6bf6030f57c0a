#pragma once
// One start of the app for the service tests: an offscreen engine on a manual clock with the
// shared UI, gv with its two service managers, and taps on widgets where a player would tap.
// The data directory (preferences, the sign-in SDK's account file) belongs to the test, so
// that a second AppRun over the same directory is the next start.

#include <gtest/gtest.h>

#include "app/services/services.h"
#include "app/services/social_platform_manager.h"
#include "app/services/video_ad_manager.h"
#include "app/state/gv.h"
#include "app/ui/common_ui.h"
#include "app/ui/message_box.h"
#include "app/ui/now_loading.h"
#include "app/ui/templates.h"
#include "platform/ads/rewarded_video_sdk.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/testing/manual_frames.h"
#include "platform/render/render_service.h"
#include "platform/social/game_services.h"
#include "platform/social/sign_in_sheet.h"
#include "platform/ui/canvas.h"
#include "platform/ui/testing/widget_centre.h"
#include "toolkit/preferences.h"

namespace Pallix::testing {

class AppRun {
  public:
    AppRun() {
        Corvane::Runtime::Preferences::Clear();  // a new process reads the store afresh
        render.openOffscreen();
        engine.createObject("Screen").addComponent<platform::ui::Canvas>();
        UiTemplates::registerAll();
        engine.instantiate(*platform::Resources::loadTemplate(UiTemplates::CommonCanvasTemplate));
        Services::install();
        state = &engine.createObject("gv").addComponent<gv>();
        frame();
    }
    ~AppRun() {
        gv::CreateServices = nullptr;
        Corvane::Runtime::Preferences::Clear();
    }
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    void frame(double seconds = 1.0 / 60) { platform::testing::stepFrame(clock, engine, seconds); }
    // Coarser than a display's frames: what is timed here is seconds, and each frame draws
    // the whole canvas.
    void run(double seconds) { platform::testing::runFrames(clock, engine, seconds, 1.0 / 20); }
    void tapOn(const platform::GameObject& widget) {
        const auto at = platform::ui::testing::widgetCentre(engine, widget);
        ASSERT_TRUE(at) << widget.name() << " is not on screen";
        for (bool down : {true, false}) {
            engine.input().setPointer(down, {at->x, platform::ui::kCanvasHeight - at->y});
            frame();
        }
    }
    // Lets the dialog open, taps its button and lets it close (its handler runs then).
    void answer(const platform::Handle<platform::ui::Button>& button) {
        run(MessageBox::OpenCloseSeconds + 0.1);
        ASSERT_TRUE(button && button->gameObject().activeInHierarchy());
        tapOn(button->gameObject());
        run(MessageBox::OpenCloseSeconds + 0.1);
    }

    MessageBox& box() { return *MessageBox::Instance; }
    bool dialogUp() { return box().gameObject().activeSelf(); }
    bool overlayUp() { return NowLoading::Instance->gameObject().activeSelf(); }
    platform::social::SignInSheet* signInSheet() {
        platform::GameObject* o = engine.find("GameServicesSignIn");
        return o ? o->getComponent<platform::social::SignInSheet>() : nullptr;
    }
    SocialPlatformManager& social() { return *state->SocialPlatform(); }
    VideoAdManager& videoAds() { return *state->VideoAdManager(); }
    platform::social::GameServices& signInSdk() {
        return platform::social::GameServices::current();
    }
    platform::ads::RewardedVideoSdk& adSdk() { return platform::ads::RewardedVideoSdk::current(); }

    platform::ManualClock clock;
    platform::Engine engine{clock};
    platform::render::RenderService& render = engine.service<platform::render::RenderService>();
    gv* state = nullptr;
};

}  // namespace Pallix::testing

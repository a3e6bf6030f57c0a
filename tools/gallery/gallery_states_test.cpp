#include "tools/gallery/gallery_states.h"

#include <exception>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/protocol/error_handler.h"
#include "app/ui/legible_text.h"
#include "app/ui/message_box.h"
#include "platform/ads/video_sheet.h"
#include "platform/engine/clock.h"
#include "platform/render/base_layer.h"
#include "platform/render/painter.h"
#include "platform/render/render_service.h"
#include "platform/social/sign_in_sheet.h"
#include "platform/ui/drawn_text.h"
#include "platform/ui/text.h"

namespace Pallix::Gallery {
namespace {

class GalleryStates : public ::testing::Test {
  protected:
    GalleryStates() {
        engine.service<platform::render::RenderService>().openOffscreen();
        states = buildGallery(engine, 0);
        engine.tick();
    }
    // Brings up the state whose name ends in "_" + name.
    void enter(const std::string& name) {
        for (const State& s : states)
            if (s.name.ends_with("_" + name)) return s.enter();
        ADD_FAILURE() << "no state " << name;
    }

    platform::ManualClock clock;
    platform::Engine engine{clock};
    std::vector<State> states;
};

// The dialogs the gallery shows are the app's own, with their real texts.
TEST_F(GalleryStates, DialogsShowTheAppsOwnTexts) {
    const struct {
        std::string state;
        std::string caption;
        std::string message;
    } cases[] = {
        {"dialog_server_error", ErrorHandler::Caption, ErrorHandler::Message},
        {"dialog_link", "データ連携",
         "Google Play Games\nと連携することでデータを紛失から守ることができます。\n"
         "既に他の端末で連携していた場合はその端末と同じデータになります。\n連携しますか？"},
        {"dialog_maintenance", PipelineNotices::MaintenanceCaption,
         PipelineNotices::MaintenanceMessage},
        {"dialog_new_version", PipelineNotices::VersionCaption, PipelineNotices::VersionMessage},
        {"dialog_session", PipelineNotices::SessionCaption, PipelineNotices::SessionMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        enter(c.state);
        engine.tick();
        const MessageBox& box = *MessageBox::Instance;
        EXPECT_EQ(box.Caption->text, c.caption);
        EXPECT_EQ(box.Message->text, c.message);
    }
}

// The stand-in SDKs' own screens come up over the app and go again with the next piece.
TEST_F(GalleryStates, TheSdkScreensShowAndLeaveWithTheNextPiece) {
    const auto up = [&](const char* name) {
        const platform::GameObject* o = engine.find(name);
        return o && !o->destroyPending();
    };
    enter("sdk_sign_in_sheet");
    engine.tick();
    ASSERT_TRUE(up("GameServicesSignIn"));
    EXPECT_NE(engine.find("GameServicesSignIn")->getComponent<platform::social::SignInSheet>(),
              nullptr);
    enter("sdk_rewarded_video");
    for (int i = 0; i < 70; ++i) {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
    EXPECT_FALSE(up("GameServicesSignIn"));
    ASSERT_TRUE(up("RewardedVideoSheet"));
    auto* video = engine.find("RewardedVideoSheet")->getComponent<platform::ads::VideoSheet>();
    EXPECT_EQ(video->Countdown->text, platform::ads::VideoSheet::countdownText(4));
    enter("main_menu_banners");
    engine.tick();
    EXPECT_FALSE(up("RewardedVideoSheet"));
}

// Every state, painted frame by frame through damage and caches, is byte for byte what a
// full repaint of the same tree paints (the check throws and names the first pixel if not).
TEST(GalleryRepaint, EveryStatePaintsAsAFullRepaintWould) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& render = engine.service<platform::render::RenderService>();
    render.openOffscreen();
    const auto states = buildGallery(engine, 6);
    int checked = 0, layered = 0;
    playStates(clock, engine, states, [&](const State& state) {
        const auto check = [&] {
            try {
                render.checkRepaint();
            } catch (const std::exception& e) {
                ADD_FAILURE() << state.name << ": " << e.what();
            }
        };
        check();
        // Held a while longer, what stands still is cached as a layer, and what moves over it
        // (the movie, a ring, a tween's end) is painted over a copy of it.
        for (int i = 0; i < platform::render::BaseLayer::kQuietFrames + 4; ++i) {
            clock.advanceSeconds(1.0 / 60);
            engine.tick();
        }
        check();
        if (render.painter()->lastFrame().layerEntries > 0) ++layered;
        ++checked;
    });
    EXPECT_EQ(checked, static_cast<int>(states.size()));
    EXPECT_GT(layered, 0);
}

// Every text a state at rest draws is large enough to read on a phone.
TEST(GalleryLegibility, EveryTextOfEveryStateIsAtLeastTheSmallestReadableSize) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    engine.service<platform::render::RenderService>().openOffscreen();
    const auto states = buildGallery(engine, 0);
    int read = 0;
    playStates(clock, engine, states, [&](const State& state) {
        if (state.inMotion) return;
        read += !platform::ui::drawnTexts(engine).empty();
        for (const std::string& text : Legibility::smallTexts(engine))
            ADD_FAILURE() << state.name << ": " << text;
    });
    EXPECT_GT(read, 20) << "states with texts";
}

}  // namespace
}  // namespace Pallix::Gallery

#pragma once
// An offscreen engine on a manual clock with the common canvas of templates.h in it, a
// screen beneath it and taps fed the way the backend feeds them.
#include <gtest/gtest.h>

#include "app/ui/common_ui.h"
#include "app/ui/message_box.h"
#include "app/ui/now_loading.h"
#include "app/ui/templates.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/manual_frames.h"
#include "platform/render/image.h"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/color.h"
#include "toolkit/utils/template_factory.h"

namespace Pallix::testing {

class SharedUiTest : public ::testing::Test {
  protected:
    SharedUiTest() {
        render.openOffscreen();
        screen.addComponent<platform::ui::Canvas>();
        UiTemplates::registerAll();
        common = &engine.instantiate(
            *platform::Resources::loadTemplate(UiTemplates::CommonCanvasTemplate));
        frame();  // the dialog starts and hides itself
    }
    void frame(double seconds = 1.0 / 60) { platform::testing::stepFrame(clock, engine, seconds); }
    // Runs frames covering `seconds` of game time.
    void run(double seconds) { platform::testing::runFrames(clock, engine, seconds); }
    void pointer(bool down, platform::Vector2 canvasPoint) {
        engine.input().setPointer(down,
                                  {canvasPoint.x, platform::ui::kCanvasHeight - canvasPoint.y});
        frame();
    }
    void tap(platform::Vector2 canvasPoint) {
        pointer(true, canvasPoint);
        pointer(false, canvasPoint);
    }
    static platform::ui::Color pixel(const platform::render::Image& image, int x, int y) {
        const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    MessageBox& box() { return *MessageBox::Instance; }
    NowLoading& loading() { return *NowLoading::Instance; }
    CommonUI& ui() { return *CommonUI::Instance; }
    bool guardUp() { return ui().ClickGuard->activeInHierarchy(); }

    platform::ManualClock clock;
    platform::Engine engine{clock};
    platform::render::RenderService& render = engine.service<platform::render::RenderService>();
    platform::GameObject& screen = engine.createObject("Screen");
    platform::GameObject* common = nullptr;
};

}  // namespace Pallix::testing

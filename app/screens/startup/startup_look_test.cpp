// The start screen's texts stand out from its art: each is painted once with and once without
// it, and every pixel the text covers is held to 4.5 : 1 against what lies there without it.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/screens/startup/startup_layout.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/contrast.h"

namespace Pallix::Scenes {
namespace {

using platform::ui::Color;

// Pixels are stored in rows, four bytes each: x 2, y 1 in a picture 1080 wide starts at (1080 + 2)
// * 4 = 4328. Alpha is set to 255, so two pixels compare by colour alone.
Color pixel(const platform::render::Image& image, int x, int y) {
    const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], 255};
}

TEST(StartupLook, TheTitlesStandOutFromTheArtBehindThem) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& render = engine.service<platform::render::RenderService>();
    render.openOffscreen();
    platform::GameObject& root = engine.createObject("Startup");
    root.addComponent<platform::ui::Canvas>();
    buildStartupArt(root);
    const struct {
        const char* name;
        Color color;
    } texts[] = {{"Title", StartupLook::Title}, {"Subtitle", StartupLook::Subtitle}};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.name);
        platform::GameObject* widget = engine.find(text.name);
        ASSERT_NE(widget, nullptr);
        // The tick lets the engine paint the text's current active state before the screenshot;
        // the second tick does the same for the hidden text.
        engine.tick();
        const platform::render::Image with = render.screenshot();
        widget->setActive(false);
        engine.tick();
        const platform::render::Image without = render.screenshot();
        widget->setActive(true);

        int covered = 0;
        // 21 is the highest contrast there is, black on white. With no covered pixel it would stay
        // and pass the last check, which is why the count is checked too.
        double worst = 21;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x)
                if (pixel(with, x, y) != pixel(without, x, y)) {
                    ++covered;
                    // The text's full colour is compared, not the painted pixel: at a glyph's
                    // smoothed edge the paint is a blend and would read as weak contrast.
                    worst = std::min(worst,
                                     platform::ui::contrastRatio(text.color, pixel(without, x, y)));
                }
        EXPECT_GT(covered, 2000) << "the text was not drawn";
        EXPECT_GE(worst, 4.5);
    }
}

}  // namespace
}  // namespace Pallix::Scenes

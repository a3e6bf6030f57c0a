#pragma once
// An engine drawing offscreen, with a canvas to build UI on and pixel probes; and both
// backends for tests that run on each.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/image.h"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform::render {

class OffscreenTest : public ::testing::Test {
  protected:
    OffscreenTest() {
        render.openOffscreen();
        // Every frame a test looks at is also held against a full repaint of the same tree.
        render.setRepaintCheck(true);
        canvas.addComponent<ui::Canvas>();
    }
    // A plain rectangle of `color` at `rect` (canvas units) below `parent`.
    GameObject& box(const char* name, const Rect& rect, ui::Color color,
                    GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent ? parent : &canvas);
        o.addComponent<ui::RectTransform>().place(rect);
        o.addComponent<ui::Image>().color = color;
        return o;
    }
    Image frame(double seconds = 1.0 / 60) {
        clock.advanceSeconds(seconds);
        engine.tick();
        return render.screenshot();
    }
    static ui::Color at(const Image& image, int x, int y) {
        const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    ManualClock clock;
    Engine engine{clock};
    RenderService& render = engine.service<RenderService>();
    GameObject& canvas = engine.createObject("Canvas");
};

// The backend a parameterised test runs on.
enum class TestBackend { Offscreen, Window };

inline void openBackend(RenderService& render, TestBackend backend) {
    if (backend == TestBackend::Window) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a real window without a display
        render.openWindow({"Pallix test", 540, 960});
    } else {
        render.openOffscreen();
    }
}

// Names the instances "Offscreen" and "Window".
inline std::string backendName(const ::testing::TestParamInfo<TestBackend>& info) {
    return info.param == TestBackend::Offscreen ? "Offscreen" : "Window";
}

// Colour equality within a tolerance, for blending and scaling results.
inline ::testing::AssertionResult near(ui::Color actual, ui::Color expected, int tolerance = 2) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    // Alpha is left out, so an expected colour's fourth value has no effect.
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
        d(actual.b, expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << ","
                                         << int(actual.b) << ") expected (" << int(expected.r)
                                         << "," << int(expected.g) << "," << int(expected.b) << ")";
}

}  // namespace platform::render

#pragma once
// An engine with one canvas, and taps fed the way a backend feeds them.

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

class UiTest : public ::testing::Test {
  protected:
    UiTest() { canvas.addComponent<Canvas>(); }

    GameObject& box(const char* name, const Rect& rect, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent ? parent : &canvas);
        o.addComponent<RectTransform>().place(rect);
        o.addComponent<Image>();
        return o;
    }
    void frame() {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
    // Pointer at a canvas point (top-left origin), fed in the engine's bottom-left convention.
    void pointer(bool down, Vector2 canvasPoint) {
        engine.input().setPointer(down, {canvasPoint.x, kCanvasHeight - canvasPoint.y});
        frame();
    }
    void tap(Vector2 canvasPoint) {
        pointer(true, canvasPoint);
        pointer(false, canvasPoint);
    }

    ManualClock clock;
    Engine engine{clock};
    GameObject& canvas = engine.createObject("Canvas");
};

}  // namespace platform::ui

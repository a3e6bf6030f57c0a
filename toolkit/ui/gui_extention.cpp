#include "toolkit/ui/gui_extention.h"

#include "platform/engine/screen.h"

namespace Corvane::Runtime::UI {

platform::Rect GUIExtention::makeRect(float x, float y, float width, float height) {
    auto w = static_cast<float>(platform::Screen::width());
    auto h = static_cast<float>(platform::Screen::height());
    return {w * x, h * y, w * width, h * height};
}

}  // namespace Corvane::Runtime::UI

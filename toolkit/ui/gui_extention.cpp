/*
 * Scales rectangles given in screen fractions to pixels and draws debug buttons in them. The
 * screen size is read anew on each call, so a changed resolution takes effect at the next one.
 */
#include "toolkit/ui/gui_extention.h"

#include "platform/engine/screen.h"
#include "platform/ui/immediate_gui.h"

namespace Corvane::Runtime::UI {

platform::Rect GUIExtention::makeRect(float x, float y, float width, float height) {
    auto w = static_cast<float>(platform::Screen::width());
    auto h = static_cast<float>(platform::Screen::height());
    return {w * x, h * y, w * width, h * height};
}

bool GUIExtention::Button(const platform::Rect& r, std::string_view label) {
    return platform::ui::ImmediateGui::current().button(makeRect(r.x, r.y, r.width, r.height),
                                                        label);
}

}  // namespace Corvane::Runtime::UI

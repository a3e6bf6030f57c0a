/*
 * Stacks band, body and button row from the top down with a running y, then sizes the panel to the
 * sum.
 */
#include "app/ui/dialog_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/text_metrics.h"

namespace Pallix {

namespace {
void setTop(platform::GameObject& object, float y, float height) {
    if (auto* rect = object.getComponent<platform::ui::RectTransform>()) {
        rect->anchoredPosition.y = y;
        rect->sizeDelta.y = height;
    }
}
}  // namespace

void DialogLayout::fit() {
    auto* panel = gameObject().getComponent<platform::ui::RectTransform>();
    if (!panel) return;
    const bool captioned = Caption && !Caption->text.empty();
    if (Band) Band->setActive(captioned);

    // With a caption and a body at the 76 minimum: body at 132 + 52 = 184, buttons at 184 + 76 +
    // 52 = 312, panel 312 + 124 + 52 = 488 high. Without a caption everything moves up by 120.
    float y = captioned ? BandHeight + Gap : TopPadding;
    if (Message) {
        const float width = Width - 2 * BodyInset;
        // Whole pixels, and an even panel height below: the centred panel then lies on whole
        // pixels and its pieces meet without seams.
        const float body = std::max(MinBodyHeight, std::ceil(platform::render::preferredTextHeight(
                                                       gameObject().engine(), *Message, width)));
        setTop(Message->gameObject(), y, body);
        y += body + Gap;
    }
    for (auto& button : Buttons)
        if (button) {
            button->anchoredPosition.y = y;
            button->sizeDelta.y = ButtonHeight;
        }
    y += ButtonHeight + BottomPadding;
    // Rounded up to even: 489 becomes 2 * 245 = 490.
    panel->sizeDelta = {Width, 2 * std::ceil(y / 2)};
}

}  // namespace Pallix

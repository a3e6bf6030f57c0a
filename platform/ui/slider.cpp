/*
 * Keeps the slider's value, its fill's anchors and its subscribers in step, updating the fill
 * before publishing.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace platform::ui {

void Slider::setValue(float value) {
    // NaN would pass through clamp and differ from value_, so it would be stored and published.
    if (std::isnan(value)) return;
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == value_) return;
    value_ = value;
    updateFill();
    changed_.onNext(value_);
}

void Slider::setFillRect(RectTransform* fill) {
    fill_ = fill;
    updateFill();
}

void Slider::updateFill() {
    RectTransform* fill = fill_.get();
    if (!fill) return;
    fill->anchorMin = {0, fill->anchorMin.y};
    fill->anchorMax = {value_, fill->anchorMax.y};
}

}  // namespace platform::ui

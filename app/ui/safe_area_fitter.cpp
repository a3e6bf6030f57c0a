/*
 * Converts the safe area from pixels to fractions of the screen and sets them as the anchors of
 * the object's rectangle.
 */
#include "app/ui/safe_area_fitter.h"

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/ui/rect_transform.h"

namespace Pallix {

platform::Vector2 SafeAreaFitter::getResolution() const {
    return {static_cast<float>(platform::Screen::width()),
            static_cast<float>(platform::Screen::height())};
}

platform::Rect SafeAreaFitter::getSafeArea() const {
    return platform::Screen::safeArea();
}

void SafeAreaFitter::applySafeArea() {
    auto* rect = gameObject().getComponent<platform::ui::RectTransform>();
    const platform::Vector2 resolution = getResolution();
    // No layout or no display yet: leave the anchors rather than divide by zero.
    if (!rect || resolution.x <= 0 || resolution.y <= 0) return;
    const platform::Rect area = getSafeArea();
    // On a 1080 x 2160 screen with the area {0, 80, 1080, 2000}, the corners are (0, 80/2160) and
    // (1, 2080/2160), measured from the bottom left.
    rect->setAnchorsFromBottomLeft(
        {area.x / resolution.x, area.y / resolution.y},
        {(area.x + area.width) / resolution.x, (area.y + area.height) / resolution.y});
}

}  // namespace Pallix

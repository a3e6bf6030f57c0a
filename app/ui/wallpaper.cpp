/*
 * Opens and closes the wallpaper view with scale tweens, using the button's interactable flag to
 * refuse taps while either one runs.
 */
#include "app/ui/wallpaper.h"

#include "app/ui/fold_away.h"
#include "toolkit/extensions/scene_object_extensions.h"

namespace Pallix {

using Corvane::Runtime::Extensions::SceneObjectExtensions;

void Wallpaper::setSprite(Sprite sprite) {
    Background->sprite = std::move(sprite);
}

void Wallpaper::show(std::function<void()> handler) {
    handler_ = std::move(handler);
    // Flattened before activation, so the view does not appear at its old scale first.
    SceneObjectExtensions::SetScale(gameObject(), 2, 0, 1);
    activate(true);
    Self()->interactable = false;
    SceneObjectExtensions::ScaleTo(
        gameObject(), 1, 1, 0.3f, [this] { Self()->interactable = true; }, false);
}

void Wallpaper::onClick() {
    // One close per opening: taps during the closing tween are not taken.
    Self()->interactable = false;
    FoldAway(*this, [this] {
        if (handler_) handler_();
    });
}

}  // namespace Pallix

/*
 * Closes a widget with a scale tween whose final callback does the rest.
 */
#include "app/ui/fold_away.h"

#include <utility>

#include "toolkit/extensions/scene_object_extensions.h"

namespace Pallix {

void FoldAway(Corvane::Runtime::MyBehaviour& widget, std::function<void()> closed) {
    Corvane::Runtime::Extensions::SceneObjectExtensions::ScaleTo(
        widget.gameObject(), 2, 0, 0.3f,
        [&widget, closed = std::move(closed)] {
            // `closed` may be empty. The widget is captured by reference and must outlive the
            // tween.
            if (closed) closed();
            widget.deactivate();
        },
        false);
}

}  // namespace Pallix

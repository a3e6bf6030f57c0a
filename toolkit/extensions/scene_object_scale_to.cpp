// SceneObjectExtensions::ScaleTo lives apart from the other extensions: it is the one that
// needs the tween engine.
#include "toolkit/extensions/scene_object_extensions.h"
#include "toolkit/utils/tween_utils.h"

namespace Corvane::Runtime::Extensions {

void SceneObjectExtensions::ScaleTo(GameObject& self, float width, float height, float time,
                                    std::function<void()> handler, bool isIgnoreTimescale) {
    Utils::TweenUtils::ScaleTo(self, width, height, time, std::move(handler), isIgnoreTimescale);
}

}  // namespace Corvane::Runtime::Extensions

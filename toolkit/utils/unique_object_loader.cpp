/*
 * On waking, both loaders ask TemplateFactory for the unique object of each listed template. The
 * relation loader also keeps handles to them and watches its own object, so that its destruction
 * takes them down too.
 */
#include "toolkit/utils/unique_object_loader.h"

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "toolkit/extensions/scene_object_extensions.h"
#include "toolkit/utils/template_factory.h"

namespace Corvane::Runtime::Utils {
namespace {
// A null entry throws when the loop reaches it, after the entries ahead of it have been handled.
const platform::Template& entry(const platform::Template* t) {
    if (!t) throw std::invalid_argument("loader entry is not an object template");
    return *t;
}
}  // namespace

void UniqueObjectLoader::awake() {
    for (const platform::Template* t : Objects)
        TemplateFactory::unique(entry(t), nullptr, true, true);
}

void UniqueRelationObjectLoader::awake() {
    objects_.clear();
    for (const platform::Template* t : templates)
        objects_.emplace_back(&TemplateFactory::unique(entry(t), nullptr, true, true));
    listener_ = gameObject().addDestroyListener([this] {
        // Zeroed first, so onDestroy() does not try to remove a listener that has already fired.
        listener_ = 0;
        for (auto& o : objects_)
            if (o) Extensions::SceneObjectExtensions::Suicide(*o);
    });
}

void UniqueRelationObjectLoader::onDestroy() {
    // Destroyed alone (its object lives on): the relation ends with the component.
    if (listener_ && !gameObject().destroyPending()) gameObject().removeDestroyListener(listener_);
}

}  // namespace Corvane::Runtime::Utils

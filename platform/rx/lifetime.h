#pragma once
// Binding work to a scene object's lifetime: a LifetimeWatch calls back once when the object
// is destroyed (for a component: when its object is, or when the component alone is, seen at
// the end of the frame in which it was marked). Disposable::addTo and takeUntilDestroy use it.

#include <functional>
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/rx/frame_driver.h"

namespace platform::rx::detail {

class LifetimeWatch final : public ComponentWatch,
                            public std::enable_shared_from_this<LifetimeWatch> {
  public:
    static std::shared_ptr<LifetimeWatch> start(GameObject& object, std::function<void()> onGone);
    static std::shared_ptr<LifetimeWatch> start(Component& component, std::function<void()> onGone);

    // Stops watching; the callback will not run.
    void cancel();

    bool componentGone() const override;
    void end() override;

  private:
    void objectDestroyed();
    void unhook();

    Handle<GameObject> object_;
    Handle<Component> component_;
    GameObject::ListenerId listener_ = 0;
    std::function<void()> onGone_;
    bool done_ = false;
};

}  // namespace platform::rx::detail

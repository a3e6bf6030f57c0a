#pragma once
// The unique-component pattern: the newest component of type T registers itself as
// T::Instance at creation, and the destruction of any T's scene object clears it. Instance is
// a handle, so it also reads as null once the component it names is gone.
//
//   class NowLoading : public UniqueComponent<NowLoading> { void initialize() override; };

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/rx/frame_streams.h"
#include "toolkit/behaviour.h"

namespace Corvane::Runtime::Utils {

template <class T>
class UniqueComponent : public MyBehaviour {
  public:
    static inline platform::Handle<T> Instance;

    // Every frame in which Instance is set, emits it; never completes.
    static platform::rx::Observable<T*> onInitialized() {
        return platform::rx::everyUpdate()
            .select([](std::int64_t) { return Instance.get(); })
            .where([](T* instance) { return instance != nullptr; });
    }

  protected:
    // Subclasses set themselves up in initialize(); one that overrides awake() calls this.
    void awake() override {
        Instance = dynamic_cast<T*>(this);
        initialize();
        listener_ = gameObject().addDestroyListener([this] {
            listener_ = 0;
            platform::Log::warning("Destroy Unique Component: Name: " + Name());
            Instance = nullptr;
        });
    }
    void onDestroy() override {
        // Destroyed on its own: the watch ends with the component.
        if (listener_ && !gameObject().destroyPending())
            gameObject().removeDestroyListener(listener_);
    }
    virtual void initialize() {}

  private:
    platform::GameObject::ListenerId listener_ = 0;
};

}  // namespace Corvane::Runtime::Utils

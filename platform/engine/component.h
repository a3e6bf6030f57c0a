#pragma once
// Components: behaviour attached to a scene object. The engine calls, in order:
//   awake()     at creation, before anything else (deferred until the object is first active)
//   onEnable()  whenever the component becomes enabled on an active object (first right after
//   awake) start()     once, before its first update, in the start phase of the next frame update()
//   every frame while enabled on an active object onDisable() when it stops being enabled on an
//   active object (also before destruction) onDestroy() when it or its object is destroyed (at the
//   end of the frame)

#include <cstdint>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace platform {

class Engine;
class GameObject;
class Transform;

using RoutineId = std::uint64_t;

class Component : public Object {
  public:
    Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool destroyPending() const { return destroyPending_; }

    // Starts a routine owned by this component: it runs at once until its first wait and is
    // stopped when this component is destroyed or its object becomes inactive (disabling the
    // component alone leaves it running). Starting one on an inactive object is an error.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

  protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool live_ = false;  // onEnable has run without a matching onDisable
    bool destroyPending_ = false;
    bool destroyed_ = false;  // onDestroy has run
};

}  // namespace platform

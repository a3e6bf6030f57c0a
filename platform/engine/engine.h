#pragma once
// The engine: owns every scene object, runs the frame loop, and hosts the per-frame hooks and
// services of the layers above (reactive streams, tweens, UI, rendering).
//
// One frame (tick), in this order:
//   1. Poll      input and network backends deliver what happened since the last frame
//   2. time      the clock is read; delta, time and frame count advance
//   3. start     components queued for start get start(), in queue order
//   4. Update    components' update(), then the Update hooks (per-frame streams)
//   5. Routines  routines whose wait is over resume
//   6. Timers    due timers fire; delayed destructions are marked
//   7. Animation tweens and animations advance
//   8. Gui       immediate-mode GUI passes
//   9. Render    the backends draw the frame
//  10. EndOfFrame hooks, then marked objects and components are destroyed, then a requested
//      scene load runs
// Components and hooks added during a frame take part from the next frame on.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"

namespace platform {

enum class Phase : int { Poll, Update, Routines, Timers, Animation, Gui, Render, EndOfFrame };
inline constexpr int kPhaseCount = 8;

// The steps of one tick, for a profile of where a frame's work goes (tickSteps).
enum class TickStep : int {
    Poll,
    Start,
    Update,
    Routines,
    Timers,
    Animation,
    Gui,
    Render,
    EndOfFrame,
    SceneLoad,
};
inline constexpr int kTickStepCount = 10;
const char* tickStepName(TickStep step);
using TickSteps = std::array<std::chrono::nanoseconds, kTickStepCount>;

using HookId = std::uint64_t;

// Base of engine services: one instance per engine and type, created on first use,
// destroyed with the engine after every scene object.
class EngineService {
  public:
    virtual ~EngineService() = default;
};

class Template;
struct RoutineEntry;

class Engine {
  public:
    // Uses `clock`, which must outlive the engine. The newest engine becomes current.
    explicit Engine(Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();  // the current engine; calling it with none is a fault
    static Engine* currentOrNull();
    // Unique to this engine in the process: a later engine may take the same address, never
    // the same serial.
    std::uint64_t serial() const { return serial_; }

    Clock& clock() const { return clock_; }
    const FrameTime& frameTime() const { return time_; }
    void setTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    double startMonotonicSeconds() const;

    // Runs one frame.
    void tick();
    // Runs frames until quit is requested or `frames` frames have run (0: no limit), pacing
    // them to the target frame rate on the engine's clock.
    void run(std::int64_t frames = 0);
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool inFrame() const { return inFrame_; }
    // When on, each tick measures its steps in real time (a profile for benchmarks; the steps
    // add up to the tick's work). Off, the tick reads no clock for it.
    void profileTicks(bool on) { profile_ = on; }
    const TickSteps& lastTickSteps() const { return steps_; }

    // Per-frame hooks, called in the order they were added within their phase.
    HookId addHook(Phase phase, std::function<void()> hook);
    void removeHook(HookId id);

    // Services every engine is made with, before its first frame: one made on first use inside
    // a frame would add its hooks only from the next frame. The library that owns a service
    // registers it at static initialisation.
    static void addStartingService(void (*start)(Engine&));

    template <class S>
    S& service() {
        auto& slot = services_[std::type_index(typeid(S))];
        if (!slot) {
            serviceList_.push_back(std::make_unique<S>(*this));
            slot = serviceList_.back().get();
        }
        return static_cast<S&>(*slot);
    }

    // Scene objects.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& instantiate(const Template& tmpl, GameObject* parent = nullptr);
    // Marks for destruction at the end of this frame (delay 0) or after `delaySeconds` of game
    // time. Destroying an object destroys its descendants.
    void destroy(GameObject& object, double delaySeconds = 0);
    void destroy(Component& component);
    // Destroys now, with its callbacks. For scene loads and engine shutdown.
    void destroyImmediate(GameObject& object);

    // Objects created between beginBatch and the matching endBatch are activated (awake,
    // onEnable) together at endBatch, in creation order, once the whole set exists: scene
    // builders and template instantiation run inside a batch.
    void beginBatch() { ++batchDepth_; }
    void endBatch();

    // Objects without a parent, in creation order (the order the scene lists them).
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // The first active object with this name, searching every hierarchy depth first.
    GameObject* find(std::string_view name) const;
    template <class T>
    T* findObjectOfType() const {
        for (auto* root : roots_)
            if (auto* t = root->getComponentInChildren<T>()) return t;
        return nullptr;
    }

    SceneManager& scenes() { return scenes_; }
    InputState& input() { return input_; }
    ScreenState& screen() { return screen_; }

    // Routines (through Component::startRoutine).
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(const Component& owner);
    std::size_t runningRoutineCount() const;

  private:
    static std::uint64_t nextSerial();
    std::uint64_t serial_;
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    struct Hook {
        HookId id;
        std::function<void()> fn;
        bool removed;
    };
    struct DelayedDestroy {
        Handle<GameObject> object;
        double dueTime;
    };

    void runHooks(Phase phase);
    void sweepHooks();
    void runStartQueue();
    void runUpdates();
    void stepRoutines();
    void runDelayedDestroys();
    void sweepDestroyed();
    void markDestroy(GameObject& object);
    void markDestroyPending(GameObject& object);
    void invoke(Component& component, void (Component::*callback)(), const char* what);
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void queueStart(Component& component);
    // awake (once) and onEnable where due; queues start.
    void wakeComponent(Component& component);
    void disableComponent(Component& component);
    void registerRoot(GameObject& object);
    void unregisterRoot(GameObject& object);

    Clock& clock_;
    Clock::Duration startMonotonic_;
    Clock::Duration lastMonotonic_;
    FrameTime time_;
    int targetFrameRate_ = 60;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    bool shuttingDown_ = false;
    bool profile_ = false;
    TickSteps steps_{};

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updateList_;  // started components, in start order
    std::vector<Component*> startQueue_;
    std::vector<Component*> startBatch_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    int batchDepth_ = 0;
    std::vector<Handle<GameObject>> batch_;
    std::vector<DelayedDestroy> delayedDestroys_;
    bool updateListDirty_ = false;

    std::vector<Hook> hooks_[kPhaseCount];
    std::vector<Hook> pendingHooks_[kPhaseCount];
    bool hooksDirty_ = false;
    HookId nextHookId_ = 1;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;

    SceneManager scenes_{*this};
    InputState input_;
    ScreenState screen_;
    std::unordered_map<std::type_index, EngineService*> services_;
    std::vector<std::unique_ptr<EngineService>> serviceList_;  // destroyed newest first
    Engine* previous_ = nullptr;
};

// Shorthands on the current engine.
inline void destroy(GameObject& object, double delaySeconds = 0) {
    object.engine().destroy(object, delaySeconds);
}
inline void destroy(Component& component) {
    component.engine().destroy(component);
}

}  // namespace platform

/*
 * Runs the frame loop and owns the life cycle of objects, components, hooks and routines. A tick
 * takes in new hooks, polls, advances time, then starts and updates components, steps routines,
 * runs the later phases, frees what was destroyed and applies a pending scene load last. Callbacks
 * may change the lists being walked, so most changes are only flagged or queued and are carried
 * out at a fixed point of the tick. Exceptions from component callbacks, hooks, routines and
 * destroy listeners are logged and the frame goes on.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace platform {

struct RoutineEntry {
    RoutineId id;
    Handle<Component> owner;
    // Only compared with an address, in stopRoutinesOf(), and not dereferenced. Access to the
    // owner goes through the handle, which can tell that the component is gone.
    const Component* ownerKey;
    Routine routine;
    bool stopped = false;
};

namespace {
Engine* g_current = nullptr;
}

namespace {

// The list is a local static so that it exists at its first use, even when addStartingService() is
// called while other globals are still being initialised.
std::vector<void (*)(Engine&)>& startingServices() {
    static std::vector<void (*)(Engine&)> starters;
    return starters;
}

}  // namespace

std::uint64_t Engine::nextSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

void Engine::addStartingService(void (*start)(Engine&)) {
    startingServices().push_back(start);
}

Engine::Engine(Clock& clock)
    : serial_(nextSerial()),
      clock_(clock),
      startMonotonic_(clock.monotonic()),
      lastMonotonic_(startMonotonic_) {
    previous_ = g_current;
    // Set before the starters run, so that a service being started can already use
    // Engine::current(). The engine that was current is kept in previous_ and comes back in the
    // destructor, so engines must be destroyed in reverse order of creation.
    g_current = this;
    for (auto start : startingServices())
        start(*this);
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Objects first (their callbacks may still use services), then services, newest first.
    while (!roots_.empty())
        destroyNow(*roots_.back());
    routines_.clear();
    // Popped one by one to fix the order: a service may rely on those made before it, which are
    // still there when it goes.
    while (!serviceList_.empty())
        serviceList_.pop_back();
    services_.clear();
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

double Engine::startMonotonicSeconds() const {
    return static_cast<double>(startMonotonic_.count()) * 1e-9;
}

// Calling through the member pointer still dispatches virtually, so &Component::update reaches the
// override of the derived class.
void Engine::invoke(Component& component, void (Component::*callback)(), const char* what) {
    // A failing callback is reported and the frame goes on, as a game engine does.
    try {
        (component.*callback)();
    } catch (const std::exception& e) {
        Log::error(std::string("[") + component.name() + "] exception in " + what + ": " +
                   e.what());
    } catch (...) {
        Log::error(std::string("[") + component.name() + "] unknown exception in " + what);
    }
}

// ---- frame ----------------------------------------------------------------------------

namespace {

// Times the steps of one tick into `steps` when it is on.
class StepTimer {
  public:
    StepTimer(bool on, TickSteps& steps) : on_(on), steps_(steps) {
        if (!on_) return;
        steps_.fill({});
        last_ = std::chrono::steady_clock::now();
    }
    // Charges the step with the time since the previous mark, so the marks must follow the order
    // of the tick. It reads the steady clock and not the engine's, which makes the timings real
    // even on a manual clock.
    void done(TickStep step) {
        if (!on_) return;
        const auto now = std::chrono::steady_clock::now();
        steps_[static_cast<int>(step)] += now - last_;
        last_ = now;
    }

  private:
    bool on_;
    TickSteps& steps_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace

const char* tickStepName(TickStep step) {
    // Indexed by the value of TickStep, so the names must stay in the order of that enum.
    static constexpr const char* kNames[kTickStepCount] = {
        "poll",      "start", "update", "routines",     "timers",
        "animation", "gui",   "render", "end_of_frame", "scene_load"};
    return kNames[static_cast<int>(step)];
}

void Engine::tick() {
    inFrame_ = true;
    StepTimer timer(profile_, steps_);
    // Hooks added during a tick join here, at the start of the next one. Appending them at once
    // could move the vector while runHooks() is calling a function stored in it.
    for (int p = 0; p < kPhaseCount; ++p) {
        if (pendingHooks_[p].empty()) continue;
        for (auto& h : pendingHooks_[p])
            hooks_[p].push_back(std::move(h));
        pendingHooks_[p].clear();
    }

    // Runs before the clock is read, so Poll hooks still see the time and frame count of the
    // previous frame.
    runHooks(Phase::Poll);
    input_.beginFrame();

    Clock::Duration now = clock_.monotonic();
    time_.unscaledDelta = static_cast<double>((now - lastMonotonic_).count()) * 1e-9;
    lastMonotonic_ = now;
    time_.unscaledTime = static_cast<double>((now - startMonotonic_).count()) * 1e-9;
    // Only deltaTime and time are scaled. With a timeScale of 0.5, a frame of 0.02 s adds 0.01 to
    // time and 0.02 to unscaledTime.
    time_.deltaTime = time_.unscaledDelta * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    timer.done(TickStep::Poll);

    runStartQueue();
    timer.done(TickStep::Start);
    runUpdates();
    runHooks(Phase::Update);
    timer.done(TickStep::Update);
    stepRoutines();
    timer.done(TickStep::Routines);
    // Comes before the sweep, so an object whose delay has run out is marked and freed within the
    // same tick.
    runDelayedDestroys();
    runHooks(Phase::Timers);
    timer.done(TickStep::Timers);
    runHooks(Phase::Animation);
    timer.done(TickStep::Animation);
    runHooks(Phase::Gui);
    timer.done(TickStep::Gui);
    runHooks(Phase::Render);
    timer.done(TickStep::Render);
    runHooks(Phase::EndOfFrame);
    sweepDestroyed();
    sweepHooks();
    timer.done(TickStep::EndOfFrame);
    // Last, when no phase is running any more. inFrame_ is still true, so hooks added by the scene
    // being built wait for the next tick.
    scenes_.applyPendingLoad();
    timer.done(TickStep::SceneLoad);
    inFrame_ = false;
}

void Engine::run(std::int64_t frames) {
    // Zero frames means run until quit is requested; a negative count runs none. The request is
    // checked between ticks, so the current tick is completed.
    for (std::int64_t n = 0; !quitRequested_ && (frames == 0 || n < frames); ++n) {
        Clock::Duration begin = clock_.monotonic();
        tick();
        if (targetFrameRate_ > 0) {
            // Whole nanoseconds, rounded down: 60 frames a second give 16,666,666. A tick that
            // took longer is followed at once by the next, and the lost time is not made up.
            Clock::Duration budget{1'000'000'000LL / targetFrameRate_};
            Clock::Duration spent = clock_.monotonic() - begin;
            if (spent < budget) clock_.sleepFor(budget - spent);
        }
    }
}

// ---- hooks ----------------------------------------------------------------------------

HookId Engine::addHook(Phase phase, std::function<void()> hook) {
    HookId id = nextHookId_++;
    auto& list =
        inFrame_ ? pendingHooks_[static_cast<int>(phase)] : hooks_[static_cast<int>(phase)];
    list.push_back({id, std::move(hook), false});
    return id;
}

void Engine::removeHook(HookId id) {
    for (int p = 0; p < kPhaseCount; ++p) {
        for (auto& h : hooks_[p])
            if (h.id == id) {
                // Flagged and not erased, because runHooks() may be walking this list by index and
                // an erase would shift the hooks behind it. Outside a frame the sweep runs at
                // once; it invalidates h, hence the return right after.
                h.removed = true;
                h.fn = nullptr;
                hooksDirty_ = true;
                if (!inFrame_) sweepHooks();
                return;
            }
        auto& pending = pendingHooks_[p];
        auto it =
            std::find_if(pending.begin(), pending.end(), [id](auto& h) { return h.id == id; });
        if (it != pending.end()) {
            pending.erase(it);
            return;
        }
    }
}

void Engine::runHooks(Phase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].removed) continue;
        try {
            list[i].fn();
        } catch (const std::exception& e) {
            Log::error(std::string("[Engine] exception in a frame hook: ") + e.what());
        } catch (...) {
            Log::error("[Engine] unknown exception in a frame hook");
        }
    }
}

void Engine::sweepHooks() {
    if (!hooksDirty_) return;
    for (auto& list : hooks_)
        std::erase_if(list, [](const Hook& h) { return h.removed; });
    hooksDirty_ = false;
}

// ---- components -----------------------------------------------------------------------

void Engine::wakeComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call, so that a nested wake from inside awake() does not run it twice.
        // The flags live_ and startQueued_ are also set ahead of what they guard.
        c.awoken_ = true;
        invoke(c, &Component::awake, "awake");
    }
    // awake may have deactivated the object or disabled the component.
    if (c.enabled_ && !c.live_ && !c.destroyed_ && c.owner_->activeInHierarchy_) {
        c.live_ = true;
        invoke(c, &Component::onEnable, "onEnable");
        // start() runs once in a component's life, so one that is enabled again after it is not
        // queued. One already waiting in the queue keeps its place.
        if (!c.started_ && !c.startQueued_) queueStart(c);
    }
}

void Engine::disableComponent(Component& c) {
    if (!c.live_) return;
    // Cleared first, so disabling again from inside onDisable() returns at the check above. A
    // component that never went live gets no onDisable().
    c.live_ = false;
    invoke(c, &Component::onDisable, "onDisable");
}

void Engine::queueStart(Component& c) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void Engine::runStartQueue() {
    startBatch_.swap(startQueue_);  // components queued during start() wait for the next frame
    for (Component* c : startBatch_) {
        // Destroying a component nulls its slot in startQueue_ and does not erase it, so empty
        // entries can arrive here.
        if (!c) continue;
        c->startQueued_ = false;
        if (c->destroyPending_ || !c->live_) continue;  // re-queued when it goes live again
        c->started_ = true;
        // Joins the update list before start() is called, so the first update follows in this same
        // tick, even if start() throws.
        updateList_.push_back(c);
        invoke(*c, &Component::start, "start");
    }
    startBatch_.clear();
}

void Engine::runUpdates() {
    const std::size_t n = updateList_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        // Disabled components stay in the list and are skipped here, so enabling one again resumes
        // its updates at its old place in the order.
        if (!c || !c->live_ || c->destroyPending_) continue;
        invoke(*c, &Component::update, "update");
    }
}

// ---- objects --------------------------------------------------------------------------

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    // Must be the object's position in objects_: the release in destroyNow() uses it to find the
    // owner without a search.
    ref.registryIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    // A new object is first listed as a root, whether or not it has a parent; setParent() below
    // then takes it from there.
    roots_.push_back(&ref);
    ref.activeInHierarchy_ = false;
    if (batchDepth_ > 0) {
        ref.awaitingBatch_ = true;
        batch_.push_back(Handle<GameObject>(ref));
    }
    if (parent)
        ref.setParent(parent, false);
    else
        ref.refreshActiveInHierarchy();
    return ref;
}

void Engine::endBatch() {
    // Batches nest: with a depth of 2 the first call only lowers it to 1, and the second one wakes
    // the objects. A call without an open batch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Taken out first, because waking objects can run callbacks that create more objects and open
    // batches of their own.
    auto batch = std::move(batch_);
    batch_.clear();
    // A separate pass, so that the first callback to run finds no object of the batch still marked
    // as waiting. The handles are checked again below, since a callback may have destroyed a later
    // object.
    for (auto& h : batch)
        if (h) h->awaitingBatch_ = false;
    for (auto& h : batch)
        if (h) h->refreshActiveInHierarchy();
}

GameObject& Engine::instantiate(const Template& tmpl, GameObject* parent) {
    beginBatch();
    GameObject* made = nullptr;
    try {
        made = &createObject(tmpl.name(), parent);
        tmpl.build(*made);
    } catch (...) {
        // The batch must be closed on failure too, or batchDepth_ would stay above zero and later
        // objects would go on waiting. made is null when createObject() itself threw.
        endBatch();
        if (made) destroyImmediate(*made);
        throw;
    }
    endBatch();
    return *made;
}

void Engine::registerRoot(GameObject& object) {
    roots_.push_back(&object);
}

void Engine::unregisterRoot(GameObject& object) {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end()) roots_.erase(it);
}

GameObject* Engine::find(std::string_view name) const {
    struct Walk {
        static GameObject* in(GameObject* o, std::string_view name) {
            // An inactive object hides its whole subtree. The search is depth first, a parent
            // before its children, and the first match in root order wins.
            if (!o->activeInHierarchy()) return nullptr;
            if (o->name() == name) return o;
            for (auto* c : o->children())
                if (auto* f = in(c, name)) return f;
            return nullptr;
        }
    };
    for (auto* root : roots_)
        if (auto* f = Walk::in(root, name)) return f;
    return nullptr;
}

void Engine::destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds > 0) {
        // Due in scaled time: at time 10 a delay of 2 gives 12, and nothing falls due while
        // timeScale is 0. Until then the object is not marked as pending.
        delayedDestroys_.push_back({Handle<GameObject>(object), time_.time + delaySeconds});
        return;
    }
    markDestroy(object);
}

void Engine::markDestroyPending(GameObject& object) {
    object.destroyPending_ = true;
    for (auto& c : object.components_)
        c->destroyPending_ = true;
    for (auto* child : object.children_)
        markDestroyPending(*child);
}

void Engine::markDestroy(GameObject& object) {
    // Marking covers the subtree, so a child of an object already queued stops here and is not
    // queued a second time.
    if (object.destroyPending_) return;
    markDestroyPending(object);
    destroyQueue_.push_back(Handle<GameObject>(object));
}

void Engine::destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    componentDestroyQueue_.push_back(Handle<Component>(component));
}

void Engine::destroyImmediate(GameObject& object) {
    destroyNow(object);
}

void Engine::runDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    for (auto& d : delayedDestroys_)
        if (d.object && d.dueTime <= time_.time + 1e-9) markDestroy(*d.object);
    std::erase_if(delayedDestroys_,
                  [](const DelayedDestroy& d) { return !d.object || d.object->destroyPending_; });
}

void Engine::sweepDestroyed() {
    // Callbacks run during destruction may destroy more; loop until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queue is moved out before the walk, as onDestroy() may add to it; the outer loop
        // picks up what was added. The handles are checked because an earlier destruction may have
        // taken a later entry with it.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& c : components)
            if (c) destroyComponentNow(*c);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& o : objects)
            if (o) destroyNow(*o);
    }
}

void Engine::destroyComponentNow(Component& c) {
    c.destroyPending_ = true;
    stopRoutinesOf(c);
    disableComponent(c);
    // A component that was never awake gets no onDestroy(), and destroyed_ keeps the call from
    // being made twice.
    if (c.awoken_ && !c.destroyed_) invoke(c, &Component::onDestroy, "onDestroy");
    c.destroyed_ = true;
    std::erase(updateList_, &c);
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&c](auto& p) { return p.get() == &c; });
    // The reference c dangles after this, so nothing may use it from here on, callers included.
    if (it != list.end()) list.erase(it);  // frees the component
}

void Engine::destroyNow(GameObject& object) {
    markDestroyPending(object);
    // Callbacks: disable, then destroy, parent before children.
    struct Walk {
        static void disable(Engine& e, GameObject& o) {
            // Walked by index with the size read each time, because onDisable() may add components
            // and move the vector.
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                e.stopRoutinesOf(*o.components_[i]);
                e.disableComponent(*o.components_[i]);
            }
            for (std::size_t i = 0; i < o.children_.size(); ++i)
                disable(e, *o.children_[i]);
        }
        static void destroy(Engine& e, GameObject& o) {
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (c.awoken_ && !c.destroyed_) e.invoke(c, &Component::onDestroy, "onDestroy");
                c.destroyed_ = true;
            }
            o.notifyingDestroy_ = true;
            for (std::size_t i = 0; i < o.destroyListeners_.size(); ++i) {
                // Moved out before the call, so a listener runs at most once and its function
                // stays intact if the list grows while it runs.
                auto fn = std::move(o.destroyListeners_[i].fn);
                if (!fn) continue;
                try {
                    fn();
                } catch (const std::exception& ex) {
                    Log::error(std::string("[Engine] exception in a destroy listener: ") +
                               ex.what());
                } catch (...) {
                    Log::error("[Engine] unknown exception in a destroy listener");
                }
            }
            o.notifyingDestroy_ = false;
            o.destroyListeners_.clear();
            for (std::size_t i = 0; i < o.children_.size(); ++i)
                destroy(e, *o.children_[i]);
        }
        static void release(Engine& e, GameObject& o) {
            for (auto* child : o.children_)
                release(e, *child);
            // Releasing a child has just freed it, so these pointers must be dropped before the
            // object itself goes.
            o.children_.clear();
            for (auto& c : o.components_) {
                std::erase(e.updateList_, c.get());
                std::replace(e.startQueue_.begin(), e.startQueue_.end(), c.get(),
                             static_cast<Component*>(nullptr));
            }
            // Swap-remove from the registry; `self` frees the object and its components.
            std::size_t index = o.registryIndex_;
            std::unique_ptr<GameObject> self = std::move(e.objects_[index]);
            // With five objects and index 1, object 4 moves to slot 1 and its registryIndex_
            // becomes 1. The check leaves out the case where the object is itself the last one,
            // with nothing to move.
            if (index + 1 != e.objects_.size()) {
                e.objects_[index] = std::move(e.objects_.back());
                e.objects_[index]->registryIndex_ = index;
            }
            e.objects_.pop_back();
        }
    };
    // The whole subtree is disabled before the first onDestroy(), and nothing is freed until all
    // callbacks are through, so they can still reach parents, children and siblings in the tree.
    Walk::disable(*this, object);
    Walk::destroy(*this, object);
    object.detachFromParent();
    object.parent_ = nullptr;
    Walk::release(*this, object);
}

// ---- routines -------------------------------------------------------------------------

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) throw std::invalid_argument("startRoutine: the routine is empty");
    if (!owner.gameObject().activeInHierarchy() || owner.destroyPending_)
        throw std::logic_error("startRoutine: '" + owner.name() + "' is inactive");
    auto entry = std::make_unique<RoutineEntry>(
        RoutineEntry{nextRoutineId_++, Handle<Component>(owner), &owner, std::move(routine)});
    RoutineEntry& e = *entry;
    // Listed before its first step, so that the routine can be stopped from within that step. The
    // entry is held by pointer, which keeps e valid if the step starts more routines and the
    // vector grows.
    routines_.push_back(std::move(entry));
    try {
        if (e.routine.step()) e.stopped = true;
    } catch (const std::exception& ex) {
        e.stopped = true;
        Log::error(std::string("[Routine] ") + owner.name() + ": " + ex.what());
    } catch (...) {
        e.stopped = true;
        Log::error(std::string("[Routine] ") + owner.name() + ": unknown exception");
    }
    // Returned even if the first step finished or threw. Stopping such an id later is harmless, as
    // stopRoutine() ignores ids it does not find.
    return e.id;
}

void Engine::stopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e->id == id) e->stopped = true;
}

void Engine::stopRoutinesOf(const Component& owner) {
    // Only flags the entries, since this can be called from inside a routine's own step. Erasing
    // one would destroy the routine while it runs.
    for (auto& e : routines_)
        if (e->ownerKey == &owner) e->stopped = true;
}

std::size_t Engine::runningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->stopped; }));
}

void Engine::stepRoutines() {
    // Routines started during this loop have already run to their first wait, so the count taken
    // here keeps them from being stepped again in the same frame.
    const std::size_t n = routines_.size();
    bool anyStopped = false;
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (!e->stopped) {
            Component* owner = e->owner.get();
            // Disabling the component alone does not stop its routines; an inactive object, a
            // pending destruction or an owner that is gone does.
            if (!owner || owner->destroyPending_ || !owner->gameObject().activeInHierarchy()) {
                e->stopped = true;
            } else {
                try {
                    if (e->routine.step()) e->stopped = true;
                } catch (const std::exception& ex) {
                    e->stopped = true;
                    Log::error(std::string("[Routine] ") + owner->name() + ": " + ex.what());
                } catch (...) {
                    e->stopped = true;
                    Log::error(std::string("[Routine] ") + owner->name() + ": unknown exception");
                }
            }
        }
        anyStopped |= e->stopped;
    }
    if (anyStopped)
        std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped; });
}

}  // namespace platform

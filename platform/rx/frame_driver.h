#pragma once
// The engine side of the library: one per engine (an engine service), with one Update hook
// that runs all per-frame work, one Timers hook that fires all due timers, and one
// EndOfFrame hook that ends subscriptions bound to components destroyed on their own.
// Per frame it allocates nothing.
//
// Timers count the engine's unscaled time at frame start. A timer due at time t fires in the
// Timers phase of the first frame whose unscaled time reaches t (within 1e-9 s); timers due in
// the same frame fire in due order, then in the order they were set. A timer set while timers
// are firing fires from the next frame on, so a chain of zero-second timers cannot hold up
// a frame. Per-frame tasks run in the Update phase of every frame after the one they were
// added in, in the order they were added.
//
// Subscriptions reach the scheduler through weak pointers, so disposing one after its engine
// has gone is harmless.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"

namespace platform::rx::detail {

class FrameScheduler;

class FrameTask {
  public:
    virtual ~FrameTask() = default;
    virtual void onFrame(std::int64_t frameCount) = 0;
};

class TimerTask {
  public:
    virtual ~TimerTask() = default;
    // `due` is the time it was set for (at most the current frame's time).
    virtual void onTimer(FrameScheduler& scheduler, double due) = 0;

  private:
    friend class FrameScheduler;
    enum class Place { Idle, Queued, Deferred };
    Place place_ = Place::Idle;
    std::size_t heapIndex_ = 0;
    double due_ = 0;
    std::uint64_t order_ = 0;
};

// Something to end when a component is destroyed on its own (its object's destruction is
// reported by the object itself).
class ComponentWatch {
  public:
    virtual ~ComponentWatch() = default;
    virtual bool componentGone() const = 0;  // destroyed or being destroyed
    virtual void end() = 0;
};

class FrameScheduler {
  public:
    static constexpr double kEpsilon = 1e-9;
    using TaskId = std::uint64_t;

    explicit FrameScheduler(Engine& engine) : engine_(engine) {}
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;
    ~FrameScheduler();

    // The scheduler of `engine`, made on first use.
    static std::shared_ptr<FrameScheduler> of(Engine& engine);
    // The scheduler of the current engine; throws std::logic_error when there is none.
    static std::shared_ptr<FrameScheduler> current();

    double now() const { return engine_.frameTime().unscaledTime; }
    std::int64_t frameCount() const { return engine_.frameTime().frameCount; }

    TaskId addFrameTask(std::shared_ptr<FrameTask> task);
    void removeFrameTask(TaskId id);

    // Sets (or moves) the timer to fire at `due`.
    void schedule(const std::shared_ptr<TimerTask>& task, double due);
    // Sets a periodic timer's next firing; it keeps its place among timers due together, so
    // that periods missed by a long frame are all fired in that frame.
    void reschedule(const std::shared_ptr<TimerTask>& task, double due);
    void cancel(TimerTask& task);

    void watch(std::weak_ptr<ComponentWatch> watch);

    // The hooks.
    void runFrameTasks();
    void runTimers();
    void sweepWatches();
    // Drops all work (the engine is going away).
    void shutdown();

  private:
    struct FrameEntry {
        TaskId id;
        std::shared_ptr<FrameTask> task;
        std::int64_t firstFrame;
        bool removed;
    };

    void push(std::shared_ptr<TimerTask> task);
    std::shared_ptr<TimerTask> popFront();
    void removeAt(std::size_t index);
    bool earlier(std::size_t a, std::size_t b) const;
    void siftUp(std::size_t index);
    void siftDown(std::size_t index);
    void place(std::size_t index);
    void sweepFrameTasks();

    Engine& engine_;
    bool shutDown_ = false;

    std::vector<FrameEntry> frameTasks_;
    TaskId nextTaskId_ = 1;
    int frameDepth_ = 0;
    bool frameTasksDirty_ = false;

    std::vector<std::shared_ptr<TimerTask>> heap_;
    std::vector<std::shared_ptr<TimerTask>> deferred_;
    std::uint64_t nextOrder_ = 1;
    bool firing_ = false;

    std::vector<std::weak_ptr<ComponentWatch>> watches_;
};

// The engine service that owns the scheduler and its engine hooks.
class FrameDriver final : public EngineService {
  public:
    explicit FrameDriver(Engine& engine);
    ~FrameDriver() override;
    const std::shared_ptr<FrameScheduler>& scheduler() const { return scheduler_; }

  private:
    Engine& engine_;
    std::shared_ptr<FrameScheduler> scheduler_;
    HookId updateHook_;
    HookId timersHook_;
    HookId endOfFrameHook_;
};

// The current engine's scheduler; without an engine `observer` fails with the reason and the
// answer is null.
template <class Observer>
std::shared_ptr<FrameScheduler> currentSchedulerOrFail(const Observer& observer) {
    try {
        return FrameScheduler::current();
    } catch (...) {
        observer->onError(std::current_exception());
        return nullptr;
    }
}

}  // namespace platform::rx::detail

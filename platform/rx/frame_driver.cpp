/*
 * Runs the library's frame work and timers from three engine hooks. An engine service registers
 * the hooks and owns the scheduler: the Update hook walks a list of frame tasks, the Timers hook
 * pops due timers from a binary heap, and the EndOfFrame hook ends watches whose component has
 * gone. Callbacks may add or remove work during a pass, so removed tasks are marked and swept
 * later, and timers set in a pass wait in a deferred list. Shutdown empties the lists and refuses
 * further work.
 */
#include "platform/rx/frame_driver.h"

#include <stdexcept>
#include <utility>

#include "platform/rx/debug.h"

namespace platform::rx::detail {

// ---- driver ---------------------------------------------------------------------------------

namespace {

// Made with every engine: made on first use inside a frame, the first timer or frame stream
// of an engine would start a frame late.
[[maybe_unused]] const bool kDrivesEveryEngine = [] {
    Engine::addStartingService([](Engine& engine) { engine.service<FrameDriver>(); });
    return true;
}();

}  // namespace

FrameDriver::FrameDriver(Engine& engine)
    : engine_(engine), scheduler_(std::make_shared<FrameScheduler>(engine)) {
    // The hooks capture a plain pointer, so they must be removed before scheduler_ is released;
    // the destructor body does that.
    FrameScheduler* s = scheduler_.get();
    updateHook_ = engine.addHook(Phase::Update, [s] { s->runFrameTasks(); });
    timersHook_ = engine.addHook(Phase::Timers, [s] { s->runTimers(); });
    endOfFrameHook_ = engine.addHook(Phase::EndOfFrame, [s] { s->sweepWatches(); });
}

FrameDriver::~FrameDriver() {
    engine_.removeHook(updateHook_);
    engine_.removeHook(timersHook_);
    engine_.removeHook(endOfFrameHook_);
    // Called explicitly because a caller of of() or current() may still share the scheduler, which
    // must not keep work for an engine that is going away.
    scheduler_->shutdown();
}

std::shared_ptr<FrameScheduler> FrameScheduler::of(Engine& engine) {
    return engine.service<FrameDriver>().scheduler();
}

std::shared_ptr<FrameScheduler> FrameScheduler::current() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) throw std::logic_error("timers and frame streams need a running engine");
    return of(*engine);
}

FrameScheduler::~FrameScheduler() {
    shutdown();
}

void FrameScheduler::shutdown() {
    // Set first, so that destructors run by the drops below cannot add new work. A second call,
    // from the destructor, finds empty lists.
    shutDown_ = true;
    // Move everything out before dropping it: dropping a task may dispose other tasks.
    auto frameTasks = std::move(frameTasks_);
    frameTasks_.clear();
    for (auto& e : frameTasks)
        if (!e.removed) --liveCounts().frameHooks;
    auto heap = std::move(heap_);
    heap_.clear();
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto* list : {&heap, &deferred}) {
        for (auto& t : *list) {
            // Cancelled deferred timers are already Idle and uncounted. Marking the others Idle
            // also makes a later cancel() return before it uses a heap index that no longer means
            // anything.
            if (t->place_ != TimerTask::Place::Idle) --liveCounts().timers;
            t->place_ = TimerTask::Place::Idle;
        }
    }
    watches_.clear();
}

// ---- per-frame tasks ------------------------------------------------------------------------

FrameScheduler::TaskId FrameScheduler::addFrameTask(std::shared_ptr<FrameTask> task) {
    // Ids start at 1, so 0 matches no entry and removing it does nothing.
    if (shutDown_) return 0;
    const TaskId id = nextTaskId_++;
    frameTasks_.push_back({id, std::move(task), frameCount() + 1, false});
    ++liveCounts().frameHooks;
    return id;
}

void FrameScheduler::removeFrameTask(TaskId id) {
    for (auto& e : frameTasks_) {
        if (e.id != id || e.removed) continue;
        // Marked rather than erased, since erasing would shift the indexes of a pass in progress.
        // With no pass running, the sweep follows at once.
        e.removed = true;
        --liveCounts().frameHooks;
        frameTasksDirty_ = true;
        if (frameDepth_ == 0) sweepFrameTasks();
        return;
    }
}

void FrameScheduler::runFrameTasks() {
    const std::int64_t frame = frameCount();
    ++frameDepth_;
    // By index, up to the tasks present now: tasks may add and remove tasks while running.
    // A removed entry keeps its task alive until the sweep, so a task may remove itself.
    const std::size_t n = frameTasks_.size();
    try {
        for (std::size_t i = 0; i < n; ++i) {
            if (frameTasks_[i].removed || frame < frameTasks_[i].firstFrame) continue;
            // A plain pointer to the task, because onFrame() may add tasks and reallocate the
            // vector, which would invalidate a reference to the entry.
            FrameTask* task = frameTasks_[i].task.get();
            task->onFrame(frame);
        }
    } catch (...) {
        // A throwing task ends the pass for this frame, but the depth must still drop or no later
        // sweep would run.
        --frameDepth_;
        sweepFrameTasks();
        throw;
    }
    --frameDepth_;
    sweepFrameTasks();
}

void FrameScheduler::sweepFrameTasks() {
    // Repeats because dropping a task may mark further entries. Swapping keeps the survivors in
    // order: with x and y removed, A x B y C becomes A B C y x and kept is 3.
    while (frameDepth_ == 0 && frameTasksDirty_) {
        frameTasksDirty_ = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < frameTasks_.size(); ++i)
            if (!frameTasks_[i].removed) std::swap(frameTasks_[kept++], frameTasks_[i]);
        // Dropping a task may add or remove tasks: additions go behind, removals wait.
        const std::size_t end = frameTasks_.size();
        // Holds off a nested sweep from removeFrameTask() while the dropped tasks' destructors
        // run, so kept and end stay valid.
        ++frameDepth_;
        for (std::size_t i = kept; i < end; ++i)
            frameTasks_[i].task.reset();
        --frameDepth_;
        frameTasks_.erase(frameTasks_.begin() + static_cast<std::ptrdiff_t>(kept),
                          frameTasks_.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

// ---- timers ---------------------------------------------------------------------------------

void FrameScheduler::schedule(const std::shared_ptr<TimerTask>& task, double due) {
    if (shutDown_) return;
    // Takes the task out of its old place first, so the heap never holds it twice. The fresh order
    // puts it behind timers already set for the same time.
    cancel(*task);
    task->due_ = due;
    task->order_ = nextOrder_++;
    push(task);
}

void FrameScheduler::reschedule(const std::shared_ptr<TimerTask>& task, double due) {
    if (shutDown_) return;
    // Keeping the old order leaves it below runTimers()'s setBefore, so the timer can fire again
    // in the same pass. With a period of 0.25 s, a 1 s frame fires it for 0.25, 0.5, 0.75 and 1.0.
    const std::uint64_t order = task->order_;
    cancel(*task);
    task->due_ = due;
    task->order_ = order;
    push(task);
}

// The caller must hold the task through the call: removeAt() drops the heap's reference before
// place_ is written here.
void FrameScheduler::cancel(TimerTask& task) {
    switch (task.place_) {
        case TimerTask::Place::Idle:
            return;
        case TimerTask::Place::Queued:
            removeAt(task.heapIndex_);
            break;
        case TimerTask::Place::Deferred:
            // Left in the deferred list, which skips idle tasks when it is put back.
            break;
    }
    task.place_ = TimerTask::Place::Idle;
    --liveCounts().timers;
}

void FrameScheduler::runTimers() {
    // A callback that leads back here must not start a second pass, which would take its own
    // setBefore and fire timers meant to wait.
    if (firing_) return;
    firing_ = true;
    // Put the deferred timers back however the pass ends (a subscriber may throw).
    struct EndPass {
        FrameScheduler& s;
        ~EndPass() {
            s.firing_ = false;
            for (auto& task : s.deferred_) {
                if (task->place_ != TimerTask::Place::Deferred) continue;  // cancelled meanwhile
                task->place_ = TimerTask::Place::Idle;
                // push() counts the timer again, so its deferred count is taken off first. Due
                // time and order are kept, and the next pass sees the order as old.
                --liveCounts().timers;
                s.push(task);
            }
            s.deferred_.clear();
        }
    } endPass{*this};
    const double now = this->now() + kEpsilon;
    // Timers set from here on get this order or a higher one, which is how the loop tells them
    // from those set before the pass.
    const std::uint64_t setBefore = nextOrder_;
    while (!heap_.empty() && heap_.front()->due_ <= now) {
        std::shared_ptr<TimerTask> task = popFront();  // held for the call
        // Moved aside instead of left in the heap, where it could sit at the front and hide older
        // timers that are due.
        if (task->order_ >= setBefore) {
            task->place_ = TimerTask::Place::Deferred;
            ++liveCounts().timers;
            deferred_.push_back(std::move(task));
            continue;
        }
        // The task is Idle by now, so the callback may reschedule it, and cancelling it has no
        // effect.
        task->onTimer(*this, task->due_);
    }
}

void FrameScheduler::push(std::shared_ptr<TimerTask> task) {
    task->place_ = TimerTask::Place::Queued;
    ++liveCounts().timers;
    task->heapIndex_ = heap_.size();
    heap_.push_back(std::move(task));
    siftUp(heap_.size() - 1);
}

std::shared_ptr<TimerTask> FrameScheduler::popFront() {
    std::shared_ptr<TimerTask> task = heap_.front();
    removeAt(0);
    task->place_ = TimerTask::Place::Idle;
    --liveCounts().timers;
    return task;
}

void FrameScheduler::removeAt(std::size_t index) {
    const std::size_t last = heap_.size() - 1;
    // Held until return, so that a task destroyed by this removal goes after the heap is in order
    // again.
    std::shared_ptr<TimerTask> gone = std::move(heap_[index]);
    if (index != last) {
        heap_[index] = std::move(heap_[last]);
        heap_[index]->heapIndex_ = index;
    }
    heap_.pop_back();
    if (index < heap_.size()) place(index);
}

bool FrameScheduler::earlier(std::size_t a, std::size_t b) const {
    const TimerTask& x = *heap_[a];
    const TimerTask& y = *heap_[b];
    // The order breaks ties: of two timers due at 2.0 with orders 3 and 5, the one with 3 comes
    // first.
    return x.due_ < y.due_ || (x.due_ == y.due_ && x.order_ < y.order_);
}

// The entry moved into a gap may belong higher or lower. In dues 1 10 2 11 12 3, removing 11 puts
// 3 below 10, so it must rise. At most one of the two calls moves anything.
void FrameScheduler::place(std::size_t index) {
    siftUp(index);
    siftDown(index);
}

void FrameScheduler::siftUp(std::size_t index) {
    while (index > 0) {
        const std::size_t parent = (index - 1) / 2;
        if (!earlier(index, parent)) break;
        std::swap(heap_[index], heap_[parent]);
        // Both indexes are updated with each swap, because cancel() finds a queued timer through
        // heapIndex_ alone.
        heap_[index]->heapIndex_ = index;
        heap_[parent]->heapIndex_ = parent;
        index = parent;
    }
}

void FrameScheduler::siftDown(std::size_t index) {
    for (;;) {
        const std::size_t left = 2 * index + 1;
        const std::size_t right = left + 1;
        // Picks the earliest of the entry and its children, so a child that moves up also precedes
        // its sibling.
        std::size_t best = index;
        if (left < heap_.size() && earlier(left, best)) best = left;
        if (right < heap_.size() && earlier(right, best)) best = right;
        if (best == index) return;
        std::swap(heap_[index], heap_[best]);
        heap_[index]->heapIndex_ = index;
        heap_[best]->heapIndex_ = best;
        index = best;
    }
}

// ---- component watches ----------------------------------------------------------------------

void FrameScheduler::watch(std::weak_ptr<ComponentWatch> w) {
    if (!shutDown_) watches_.push_back(std::move(w));
}

void FrameScheduler::sweepWatches() {
    if (watches_.empty()) return;
    // By index up to the present ones: ending one may add others. An ended or abandoned entry
    // is cleared and swept afterwards.
    const std::size_t n = watches_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto w = watches_[i].lock();
        if (!w) continue;
        if (w->componentGone()) {
            // Cleared before end(), so the entry is not ended twice even if end() throws; the
            // local shared pointer keeps the watch alive for the call.
            watches_[i].reset();
            w->end();
        }
    }
    std::erase_if(watches_, [](const std::weak_ptr<ComponentWatch>& w) { return w.expired(); });
}

}  // namespace platform::rx::detail

#include "platform/engine/main_thread_queue.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

#include "platform/engine/log.h"

namespace platform {

struct MainThreadQueue::State {
    std::mutex mutex;
    std::deque<std::function<void()>> posted;
    std::deque<std::function<void()>> running;  // main thread only
    bool closed = false;
};

void MainThreadQueue::Poster::operator()(std::function<void()> work) const {
    if (!state_ || !work) return;
    std::lock_guard lock(state_->mutex);
    if (!state_->closed) state_->posted.push_back(std::move(work));
}

MainThreadQueue::MainThreadQueue(Engine& engine)
    : engine_(engine),
      state_(std::make_shared<State>()),
      mainThread_(std::this_thread::get_id()),
      hook_(engine.addHook(Phase::Poll, [this] { runPosted(); })) {}

MainThreadQueue::~MainThreadQueue() {
    engine_.removeHook(hook_);
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    state_->posted.clear();
}

MainThreadQueue& MainThreadQueue::current() {
    return Engine::current().service<MainThreadQueue>();
}

std::size_t MainThreadQueue::pendingCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->posted.size();
}

void MainThreadQueue::runPosted() {
    // Only what was posted before this frame: work that posts again runs next frame. The two
    // queues trade places and keep their storage, so that a frame with nothing posted (or the
    // same few things) allocates nothing.
    {
        std::lock_guard lock(state_->mutex);
        if (state_->posted.empty()) return;
        state_->running.swap(state_->posted);
    }
    auto& due = state_->running;
    for (auto& work : due) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::error(std::string("[MainThreadQueue] posted work failed: ") + e.what());
        }
    }
    due.clear();
}

}  // namespace platform

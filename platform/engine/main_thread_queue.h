#pragma once
// Work handed to the main thread from any thread. Platform services whose work runs on a
// thread of their own post their results here; the functions run in the Poll phase of the
// next frame, on the main thread, in the order they were posted. A Poster may outlive the
// engine: what is posted after the engine has gone is dropped.

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

#include "platform/engine/engine.h"

namespace platform {

class MainThreadQueue final : public EngineService {
  public:
    struct State;

    // A copyable handle that any thread may post through.
    class Poster {
      public:
        void operator()(std::function<void()> work) const;

      private:
        friend class MainThreadQueue;
        explicit Poster(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    explicit MainThreadQueue(Engine& engine);
    ~MainThreadQueue() override;

    // The queue of the current engine.
    static MainThreadQueue& current();

    Poster poster() const { return Poster(state_); }
    void post(std::function<void()> work) const { poster()(std::move(work)); }
    // Whether the caller runs on the thread that made this queue (the engine's).
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
    std::size_t pendingCount() const;

  private:
    void runPosted();

    Engine& engine_;
    std::shared_ptr<State> state_;
    std::thread::id mainThread_;
    HookId hook_;
};

}  // namespace platform

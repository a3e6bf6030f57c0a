#pragma once
// Steps one routine per frame on the current engine's frame scheduler until it ends or is
// stopped: the bridge from the engine's routines to streams that run them.

#include <cstdint>
#include <memory>

#include "platform/engine/routine.h"
#include "platform/rx/frame_driver.h"

namespace platform::rx {

// Stopping from inside the routine's own step takes effect once the step has returned.
class RoutineStepper final : public detail::FrameTask,
                             public std::enable_shared_from_this<RoutineStepper> {
  public:
    explicit RoutineStepper(platform::Routine routine) : routine_(std::move(routine)) {}
    void start();  // steps at once, then every frame; throws std::logic_error with no engine
    void stop();
    void onFrame(std::int64_t) override;

  private:
    void step();
    void finish();

    platform::Routine routine_;
    std::weak_ptr<detail::FrameScheduler> scheduler_;
    detail::FrameScheduler::TaskId taskId_ = 0;
    bool scheduled_ = false;
    bool stepping_ = false;
    bool stopped_ = false;
};

}  // namespace platform::rx

#pragma once
// Runs routines for code that has no component of its own, on a persistent object that is
// made again whenever the previous one is gone.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace Pallix {

class TaskRunner : public platform::Component {
  public:
    static TaskRunner& instance();
    // Starts `routine` on the instance; an empty routine is std::invalid_argument.
    static platform::RoutineId StartStaticRoutine(platform::Routine routine);

  protected:
    void onDisable() override;

  private:
    static inline platform::Handle<TaskRunner> current_;
};

}  // namespace Pallix

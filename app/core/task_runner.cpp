/*
 * Keeps one runner component, created on first use, and starts routines on it.
 */
#include "app/core/task_runner.h"

#include "platform/engine/engine.h"

namespace Pallix {

TaskRunner& TaskRunner::instance() {
    // A component waiting to be destroyed may still be reachable through the handle, so that is
    // tested too; a routine started on it would soon be lost.
    if (!current_ || current_->destroyPending()) {
        platform::GameObject& host = platform::Engine::current().createObject("TaskRunner");
        host.markDontDestroyOnLoad();
        current_ = &host.addComponent<TaskRunner>();
    }
    return *current_;
}

platform::RoutineId TaskRunner::StartStaticRoutine(platform::Routine routine) {
    return instance().startRoutine(std::move(routine));
}

void TaskRunner::onDisable() {
    if (current_) engine().destroy(current_->gameObject());
}

}  // namespace Pallix

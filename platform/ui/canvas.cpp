/*
 * Requests the EventSystem service when a canvas awakes, so taps get handled.
 */
#include "platform/ui/canvas.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"

namespace platform::ui {

void Canvas::awake() {
    engine().service<EventSystem>();
}

}  // namespace platform::ui

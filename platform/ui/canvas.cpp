#include "platform/ui/canvas.h"

#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout_group.h"

namespace platform::ui {

void Canvas::awake() {
    engine().service<EventSystem>();
    // Its hook must be in place before a group in this canvas first needs it.
    engine().service<LayoutPass>();
}

}  // namespace platform::ui

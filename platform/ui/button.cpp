/*
 * Publishes a click to the subscribers unless the button refuses input.
 */
#include "platform/ui/button.h"

namespace platform::ui {

bool Button::click() {
    if (!takesInput()) return false;
    clicked_.onNext(rx::Unit{});
    return true;
}

}  // namespace platform::ui

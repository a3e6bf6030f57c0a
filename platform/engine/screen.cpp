/*
 * Forwards each read to the current engine's screen state, so nothing is cached here and a new
 * resolution shows at once.
 */
#include "platform/engine/screen.h"

#include "platform/engine/engine.h"

namespace platform {

int Screen::width() {
    return Engine::current().screen().width;
}
int Screen::height() {
    return Engine::current().screen().height;
}
Rect Screen::safeArea() {
    return Engine::current().screen().safeArea;
}
float Screen::dpi() {
    return Engine::current().screen().dpi;
}

}  // namespace platform

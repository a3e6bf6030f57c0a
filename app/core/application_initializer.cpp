/*
 * Passes the FPS field to the engine as its target frame rate and sets logging as the application
 * asks.
 */
#include "app/core/application_initializer.h"

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace Pallix {

void ApplicationInitializer::awake() {
    engine().setTargetFrameRate(FPS);
    platform::Log::setEnabled(platform::Application::logWanted());
}

}  // namespace Pallix

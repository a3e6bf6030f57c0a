#include "app/screens/startup/startup_layout.h"

#include "app/core/application_initializer.h"
#include "app/screens/startup/startup.h"
#include "app/ui/layout_kit.h"
#include "app/ui/templates.h"
#include "platform/engine/resources.h"
#include "platform/ui/canvas.h"

namespace Pallix::Scenes {

// Startup / Background, Title, Subtitle, VersionText; the Startup component on the root.
void buildStartupLayout(platform::Engine& engine) {
    engine.createObject("ApplicationInitializer").addComponent<ApplicationInitializer>();
    platform::GameObject& root = engine.createObject("Startup");
    root.addComponent<platform::ui::Canvas>();
    Kit::box(root, "Background", {0, 0, 1080, 1920}, {22, 28, 52, 255});
    Kit::box(root, "Glow", {140, 560, 800, 800}, {255, 255, 255, 255}).sprite =
        Kit::lightBurst(512, true);
    Kit::label(root, "Title", {0, 820, 1080, 200}, "Pallix", 160, {255, 236, 180, 255});
    Kit::label(root, "Subtitle", {0, 1020, 1080, 100}, "壁紙コレクション", 64,
               {220, 225, 255, 255});
    engine.instantiate(*platform::Resources::loadTemplate(UiTemplates::VersionTextTemplate), &root);
    root.addComponent<Startup>();
}

}  // namespace Pallix::Scenes

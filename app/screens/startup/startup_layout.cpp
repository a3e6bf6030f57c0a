#include "app/screens/startup/startup_layout.h"

#include "app/core/application_initializer.h"
#include "app/screens/startup/startup.h"
#include "app/ui/layout_kit.h"
#include "app/ui/templates.h"
#include "platform/engine/resources.h"
#include "platform/ui/canvas.h"

namespace Pallix::Scenes {

// Startup / Background, Glow, Title, Subtitle, VersionText; the Startup component on the root,
// which fades the screen in.
void buildStartupLayout(platform::Engine& engine) {
    engine.createObject("ApplicationInitializer").addComponent<ApplicationInitializer>();
    platform::GameObject& root = engine.createObject("Startup");
    root.addComponent<platform::ui::Canvas>();
    buildStartupArt(root);
    engine.instantiate(*platform::Resources::loadTemplate(UiTemplates::VersionTextTemplate), &root);
    root.addComponent<Startup>().fadesIn = true;
}

namespace {
constexpr int kGlowSize = 512;
}

void prepareStartupArt() {
    Kit::prepareLightBurst(kGlowSize, true);
}

void buildStartupArt(platform::GameObject& root) {
    Kit::box(root, "Background", {0, 0, 1080, 1920}, StartupLook::Background);
    // The light rises above the title, not behind it: the title keeps its contrast.
    Kit::box(root, "Glow", StartupLook::GlowRect, {255, 255, 255, 200}).sprite =
        Kit::lightBurst(kGlowSize, true);
    Kit::label(root, "Title", StartupLook::TitleRect, "Pallix", 160, StartupLook::Title);
    Kit::label(root, "Subtitle", {0, 1020, 1080, 100}, "壁紙コレクション", 64,
               StartupLook::Subtitle);
}

}  // namespace Pallix::Scenes

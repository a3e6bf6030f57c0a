#include "app/gallery/gallery_states.h"

#include "app/protocol/error_handler.h"
#include "app/ui/common_ui.h"
#include "app/ui/message_box.h"
#include "app/ui/movie_player.h"
#include "app/ui/now_loading.h"
#include "app/ui/templates.h"
#include "platform/engine/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Pallix::Gallery {

namespace {

using platform::GameObject;
using platform::ui::Color;

// Both are set by buildScene and used by enter, and they refer to objects of the engine that was
// passed in last; another engine needs its own buildScene before enter is called.
GameObject* g_movie = nullptr;
GameObject* g_version = nullptr;

GameObject& box(platform::Engine& engine, GameObject& parent, const char* name,
                const platform::Rect& rect, Color color) {
    GameObject& o = engine.createObject(name, &parent);
    o.addComponent<platform::ui::RectTransform>().place(rect);
    o.addComponent<platform::ui::Image>().color = color;
    return o;
}

void label(platform::Engine& engine, GameObject& parent, const platform::Rect& rect,
           const char* text, int size, Color color) {
    GameObject& o = engine.createObject("Label", &parent);
    o.addComponent<platform::ui::RectTransform>().place(rect);
    auto& t = o.addComponent<platform::ui::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
}

// A menu-like screen, so that the overlays have something to cover.
GameObject& buildStandInScreen(platform::Engine& engine) {
    GameObject& screen = engine.createObject("Screen");
    screen.addComponent<platform::ui::Canvas>();
    box(engine, screen, "Backdrop", {0, 0, 1080, 1920}, {90, 150, 200, 255});
    GameObject& header = box(engine, screen, "Header", {0, 0, 1080, 220}, {40, 70, 120, 255});
    label(engine, header, {0, 0, 1080, 220}, "壁紙コレクション", 80, Color::white());
    const Color banners[] = {{230, 120, 90, 255}, {120, 190, 110, 255}, {200, 170, 80, 255}};
    // The banners start at 320, 700 and 1080: each is 300 high with 80 between them, and 90 + 900
    // + 90 fills the width of 1080.
    for (int i = 0; i < 3; ++i) {
        GameObject& b =
            box(engine, screen, "Banner", {90, 320.f + i * 380.f, 900, 300}, banners[i]);
        const char* names[] = {"テーマ 1", "テーマ 2", "テーマ 3"};
        // Placed from 0, 0 although the banner sits lower down: the rectangle counts from the
        // parent, and this one covers the whole banner.
        label(engine, b, {0, 0, 900, 300}, names[i], 64, Color::white());
    }
    return screen;
}

const platform::Template& load(std::string_view path) {
    return *platform::Resources::loadTemplate(path);
}

}  // namespace

const std::vector<State>& states() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<State> all = {
        {"01_ok_dialog", 0.5},          {"02_yes_no_dialog", 0.5},  {"03_loading_overlay", 0.3},
        {"04_click_guard", 0.3},        {"05_version_text", 0.3},   {"06_completion_movie", 1.5},
        {"07_maintenance_notice", 0.5}, {"08_version_notice", 0.5},
    };
    return all;
}

void buildScene(platform::Engine& engine) {
    // Comes before the load calls, which ask for these templates by path.
    UiTemplates::registerAll();
    GameObject& screen = buildStandInScreen(engine);
    g_version = &engine.instantiate(load(UiTemplates::VersionTextTemplate), &screen);
    g_version->setActive(false);
    engine.instantiate(load(UiTemplates::CommonCanvasTemplate));
    // The pointer is to the template's first child, not its root: that child carries the
    // MoviePlayer and is what enter switches off.
    g_movie = engine.instantiate(load(UiTemplates::MoviePlayerTemplate)).children().front();
}

void enter(platform::Engine&, std::size_t index) {
    // This local hides the helper function box for the rest of the method.
    MessageBox& box = *MessageBox::Instance;
    NowLoading& loading = *NowLoading::Instance;
    CommonUI& ui = *CommonUI::Instance;
    // All pieces are put to rest whichever was shown before, so states can be entered in any order
    // and more than once.
    box.deactivate();
    loading.reset();
    ui.disableClickGuard();
    g_version->setActive(false);
    g_movie->setActive(false);
    switch (index) {
        case 0:
            box.confirm(ErrorHandler::Caption, ErrorHandler::Message, nullptr);
            break;
        case 1:
            // The account-linking question, with the platform's name filled in.
            box.yesNo("データ連携",
                      "Google Play Games\nと連携することでデータを紛失から守ることができます。\n"
                      "既に他の端末で連携していた場合はその端末と同じデータになります。\n"
                      "連携しますか？",
                      nullptr);
            break;
        case 2:
            loading.show();
            break;
        case 3:
            ui.enableClickGuard(200);
            break;
        case 4:
            g_version->setActive(true);
            break;
        case 5:
            g_movie->getComponent<MoviePlayer>()->Play();
            break;
        case 6:
            box.confirm(PipelineNotices::MaintenanceCaption, PipelineNotices::MaintenanceMessage,
                        nullptr);
            break;
        case 7:
            box.confirm(PipelineNotices::VersionCaption, PipelineNotices::VersionMessage, nullptr);
            break;
        default:
            break;
    }
}

}  // namespace Pallix::Gallery

#include "app/ui/templates.h"

#include <string>

#include "app/ui/common_ui.h"
#include "app/ui/message_box.h"
#include "app/ui/movie_player.h"
#include "app/ui/now_loading.h"
#include "app/ui/version_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/media/audio_source.h"
#include "platform/media/video_player.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/utils/ref_countable_scene_object.h"

namespace Pallix::UiTemplates {

namespace {

using platform::GameObject;
using platform::Rect;
using platform::ui::Color;
using platform::ui::RectTransform;

constexpr int kCommonCanvasOrder = 100;  // above every screen's canvas
constexpr int kMovieCanvasOrder = 90;    // above screens, below dialogs

GameObject& child(GameObject& parent, const char* name) {
    return parent.engine().createObject(name, &parent);
}

GameObject& fullScreen(GameObject& parent, const char* name) {
    GameObject& o = child(parent, name);
    o.addComponent<RectTransform>().stretch();
    return o;
}

GameObject& placed(GameObject& parent, const char* name, const Rect& rect) {
    GameObject& o = child(parent, name);
    o.addComponent<RectTransform>().place(rect);
    return o;
}

platform::ui::Text& label(GameObject& parent, const char* name, const Rect& rect, int size,
                          Color color) {
    auto& text = placed(parent, name, rect).addComponent<platform::ui::Text>();
    text.fontSize = size;
    text.color = color;
    return text;
}

platform::ui::Button& button(GameObject& parent, const char* name, const Rect& rect,
                             const char* caption, Color color) {
    GameObject& o = placed(parent, name, rect);
    o.addComponent<platform::ui::Image>().color = color;
    auto& b = o.addComponent<platform::ui::Button>();
    label(o, "Label", {0, 0, rect.width, rect.height}, 52, Color::white());
    o.children().back()->getComponent<platform::ui::Text>()->text = caption;
    return b;
}

void buildDialog(GameObject& canvas) {
    // 900 x 760 panel centred on the canvas; its pivot is its centre, so it opens from there.
    constexpr Rect panel{90, 580, 900, 760};
    GameObject& dialog = placed(canvas, "MessageBox", panel);
    dialog.addComponent<platform::ui::Image>().color = {245, 245, 240, 255};
    auto& caption = label(dialog, "Caption", {40, 30, 820, 110}, 60, {40, 40, 60, 255});
    auto& message = label(dialog, "Message", {40, 150, 820, 420}, 44, {40, 40, 40, 255});
    auto& ok = button(dialog, "OK", {300, 600, 300, 120}, "OK", {60, 120, 200, 255});
    auto& yes = button(dialog, "Yes", {90, 600, 300, 120}, "はい", {60, 120, 200, 255});
    auto& no = button(dialog, "No", {510, 600, 300, 120}, "いいえ", {150, 150, 150, 255});
    auto& box = dialog.addComponent<MessageBox>();
    box.Caption = caption;
    box.Message = message;
    box.OK = ok;
    box.Yes = yes;
    box.No = no;
}

void buildOverlay(GameObject& canvas) {
    GameObject& overlay = fullScreen(canvas, "NowLoading");
    label(overlay, "Label", {0, 900, 1080, 120}, 60, Color::white()).text = "Now Loading...";
    overlay.addComponent<Corvane::Runtime::Utils::RefCountableSceneObject>();
    overlay.addComponent<NowLoading>().RefCount =
        overlay.getComponent<Corvane::Runtime::Utils::RefCountableSceneObject>();
}

void buildCommonCanvas(GameObject& root) {
    root.addComponent<platform::ui::Canvas>().sortingOrder = kCommonCanvasOrder;
    // First child: the guard lies beneath the overlay and the dialog.
    GameObject& guard = fullScreen(root, "ClickGuard");
    guard.addComponent<platform::ui::Image>().color = Color::black(200);
    root.addComponent<CommonUI>().ClickGuard = guard;
    buildOverlay(root);
    buildDialog(root);
}

void buildMoviePlayer(GameObject& root) {
    root.addComponent<platform::ui::Canvas>().sortingOrder = kMovieCanvasOrder;
    GameObject& movie = fullScreen(root, "MoviePlayer");
    movie.addComponent<platform::media::VideoPlayer>();
    movie.addComponent<platform::media::AudioSource>();
    auto& raw = movie.addComponent<platform::ui::RawImage>();
    raw.color = Color::white();
    movie.addComponent<MoviePlayer>();
    movie.setActive(false);
}

void buildVersionText(GameObject& root) {
    // Bottom right corner of the screen it is placed in.
    root.addComponent<RectTransform>().place({680, 1840, 380, 60});
    auto& text = root.addComponent<platform::ui::Text>();
    text.fontSize = 36;
    text.alignment = platform::ui::TextAlignment::MiddleRight;
    root.addComponent<VersionText>();
}

}  // namespace

void registerAll() {
    platform::Resources::registerTemplate(std::string(CommonCanvasTemplate),
                                          {"CommonCanvas", buildCommonCanvas});
    platform::Resources::registerTemplate(std::string(MoviePlayerTemplate),
                                          {"MoviePlayerCanvas", buildMoviePlayer});
    platform::Resources::registerTemplate(std::string(VersionTextTemplate),
                                          {"VersionText", buildVersionText});
}

}  // namespace Pallix::UiTemplates

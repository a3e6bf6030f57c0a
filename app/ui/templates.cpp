/*
 * Assembles the shared UI's object trees in code. registerAll hands the resource store three
 * builder functions, each paired with the name of its root object, and each builder fills the root
 * it is given with components and children. The small helpers at the top create, place and paint
 * single objects. The builders combine them, then connect the behaviour components by storing
 * references to the widgets just made. A component or widget therefore has to exist before the
 * line that stores a reference to it.
 */
#include "app/ui/templates.h"

#include <cmath>
#include <string>

#include "app/ui/common_ui.h"
#include "app/ui/dialog_layout.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/message_box.h"
#include "app/ui/movie_player.h"
#include "app/ui/now_loading.h"
#include "app/ui/ui_palette.h"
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
#include "platform/ui/shadow.h"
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

// Adds no RectTransform, so each caller must give the new object its own.
GameObject& child(GameObject& parent, const char* name) {
    return parent.engine().createObject(name, &parent);
}

GameObject& fullScreen(GameObject& parent, const char* name) {
    GameObject& o = child(parent, name);
    o.addComponent<RectTransform>().stretch();
    return o;
}

// The rect is relative to the parent, measured from its top left corner with y growing downwards.
GameObject& placed(GameObject& parent, const char* name, const Rect& rect) {
    GameObject& o = child(parent, name);
    o.addComponent<RectTransform>().place(rect);
    return o;
}

// The text is left empty; the caller or a component fills it in.
platform::ui::Text& label(GameObject& parent, const char* name, const Rect& rect, int size,
                          Color color) {
    auto& text = placed(parent, name, rect).addComponent<platform::ui::Text>();
    text.fontSize = size;
    text.color = color;
    return text;
}

platform::ui::Image& roundedImage(GameObject& o, Color color, float radius) {
    auto& image = o.addComponent<platform::ui::Image>();
    image.color = color;
    image.cornerRadius = radius;
    return image;
}

void shadow(GameObject& o, Color color, float radius, float blur, platform::Vector2 offset) {
    auto& s = o.addComponent<platform::ui::Shadow>();
    s.color = color;
    s.cornerRadius = radius;
    s.blur = blur;
    s.offset = offset;
}

// A pill-shaped button on a soft shadow, its label centred.
platform::ui::Button& button(GameObject& parent, const char* name, const Rect& rect,
                             const char* caption, Color face, Color text) {
    GameObject& o = placed(parent, name, rect);
    // Half the height turns both ends into semicircles, whatever the width.
    const float radius = rect.height / 2;
    shadow(o, UiPalette::ButtonShadow, radius, 10, {0, 6});
    roundedImage(o, face, radius);
    auto& b = o.addComponent<platform::ui::Button>();
    b.colors.pressed = UiPalette::ButtonPressedTint;
    auto& caption_ = child(o, "Label").addComponent<platform::ui::Text>();
    caption_.gameObject().addComponent<RectTransform>().stretch();
    caption_.text = caption;
    caption_.fontSize = 50;
    caption_.color = text;
    return b;
}

// Object names matter here: scripts reach the widgets by path, such as
// CommonCanvas/MessageBox/Yes, so renaming one breaks those lookups. The dialog is left active,
// since it hides itself once it has started.
void buildDialog(GameObject& canvas) {
    using Layout = DialogLayout;
    // Centred on the canvas with its pivot at its centre, so that it opens and closes from
    // there; DialogLayout sets its height.
    GameObject& dialog = child(canvas, "MessageBox");
    // The 600 is only a starting height; fit() at the end replaces it.
    dialog.addComponent<RectTransform>().sizeDelta = {Layout::Width, 600};
    shadow(dialog, UiPalette::PanelShadow, Layout::CornerRadius, 48, {0, 22});
    roundedImage(dialog, UiPalette::Panel, Layout::CornerRadius);

    // The band's upper corners follow the panel's; its lower edge is straight.
    GameObject& band = placed(dialog, "CaptionBand", {0, 0, Layout::Width, Layout::BandHeight});
    roundedImage(band, UiPalette::Band, Layout::CornerRadius);
    // The band's image rounds all four corners, so this square-cornered strip, one corner radius
    // high, covers the lower two.
    placed(band, "Foot",
           {0, Layout::BandHeight - Layout::CornerRadius, Layout::Width, Layout::CornerRadius})
        .addComponent<platform::ui::Image>()
        .color = UiPalette::Band;
    // Made after the foot so that it draws over it. The caption's rect stops 6 units short of the
    // band's height to stay clear of this line.
    placed(band, "Accent", {0, Layout::BandHeight - 6, Layout::Width, 6})
        .addComponent<platform::ui::Image>()
        .color = UiPalette::BandAccent;
    // A child of the dialog itself, over the band, at MessageBox/Caption like its other widgets.
    auto& caption = label(dialog, "Caption", {40, 0, Layout::Width - 80, Layout::BandHeight - 6},
                          56, UiPalette::CaptionText);
    auto& message = label(dialog, "Message",
                          {Layout::BodyInset, Layout::BandHeight + Layout::Gap,
                           Layout::Width - 2 * Layout::BodyInset, Layout::MinBodyHeight},
                          44, UiPalette::MessageText);
    message.lineSpacing = 1.1f;

    // Two buttons and their gap span 360 + 40 + 360 = 760, and kPairLeft is half of what the
    // dialog's width leaves over. The single OK reaches 220 to either side of the centre and the
    // pair starts 20 from it, so OK overlaps both and cannot be shown together with them.
    constexpr float kPair = 360, kSingle = 440, kGapBetween = 40;
    constexpr float kPairLeft = (Layout::Width - 2 * kPair - kGapBetween) / 2;
    auto& ok =
        button(dialog, "OK", {(Layout::Width - kSingle) / 2, 0, kSingle, Layout::ButtonHeight},
               "OK", UiPalette::PrimaryButton, UiPalette::PrimaryLabel);
    auto& no = button(dialog, "No", {kPairLeft, 0, kPair, Layout::ButtonHeight}, "いいえ",
                      UiPalette::SecondaryButton, UiPalette::SecondaryLabel);
    auto& yes =
        button(dialog, "Yes", {kPairLeft + kPair + kGapBetween, 0, kPair, Layout::ButtonHeight},
               "はい", UiPalette::PrimaryButton, UiPalette::PrimaryLabel);
    auto& layout = dialog.addComponent<DialogLayout>();
    layout.Band = band;
    layout.Caption = caption;
    layout.Message = message;
    for (platform::ui::Button* b : {&ok, &yes, &no})
        layout.Buttons.push_back(b->gameObject().getComponent<RectTransform>());
    auto& box = dialog.addComponent<MessageBox>();
    box.Caption = caption;
    box.Message = message;
    box.OK = ok;
    box.Yes = yes;
    box.No = no;
    // Runs last, when the layout has its band, texts and all three buttons.
    layout.fit();
}

// The spinner: twelve dots on a ring, clockwise from the top.
void buildSpinner(GameObject& parent, const Rect& rect) {
    GameObject& ring = placed(parent, "Spinner", rect);
    auto& indicator = ring.addComponent<LoadingIndicator>();
    constexpr int kDots = 12;
    // For a rect 140 wide the radius is 70 - 14 = 56; a dot reaches 11 further, to 67, and so
    // stays inside the rect.
    const float radius = rect.width / 2 - 14, dot = 22;
    for (int i = 0; i < kDots; ++i) {
        const double angle = 2 * 3.14159265358979 * i / kDots;
        // Sine for x and minus cosine for y start at the top and go clockwise, as y grows
        // downwards. With width 140, dot 0 is centred at (70, 14) and dot 3, a quarter turn on, at
        // (126, 70).
        const float cx = rect.width / 2 + radius * static_cast<float>(std::sin(angle));
        const float cy = rect.height / 2 - radius * static_cast<float>(std::cos(angle));
        GameObject& d = placed(ring, "Dot", {cx - dot / 2, cy - dot / 2, dot, dot});
        // Dots are stored in ring order, and a corner radius of half the side makes each square a
        // circle.
        indicator.Dots.push_back(roundedImage(d, UiPalette::LoadingDot, dot / 2));
    }
}

void buildOverlay(GameObject& canvas) {
    GameObject& overlay = fullScreen(canvas, "NowLoading");
    // Centred on an area of 1080 by 1920: 280 + 520 + 280 across and 760 + 400 + 760 down. The
    // spinner is centred in the card likewise, 190 + 140 + 190 = 520.
    constexpr Rect card{280, 760, 520, 400};
    GameObject& plate = placed(overlay, "Card", card);
    shadow(plate, UiPalette::PanelShadow, 48, 40, {0, 16});
    roundedImage(plate, UiPalette::LoadingCard, 48);
    buildSpinner(plate, {190, 70, 140, 140});
    label(plate, "Label", {0, 250, card.width, 90}, 48, UiPalette::LoadingText).text =
        "Now Loading...";
    // Must be added before NowLoading is connected, because the next statement looks it up on this
    // same object.
    overlay.addComponent<Corvane::Runtime::Utils::RefCountableSceneObject>();
    overlay.addComponent<NowLoading>().RefCount =
        overlay.getComponent<Corvane::Runtime::Utils::RefCountableSceneObject>();
}

void buildCommonCanvas(GameObject& root) {
    root.addComponent<platform::ui::Canvas>().sortingOrder = kCommonCanvasOrder;
    // First child: the guard lies beneath the overlay and the dialog.
    GameObject& guard = fullScreen(root, "ClickGuard");
    guard.addComponent<platform::ui::Image>().color = Color::black(UiPalette::GuardAlpha);
    root.addComponent<CommonUI>().ClickGuard = guard;
    // Later siblings draw on top, so the dialog, built last, stays visible over the loading
    // overlay.
    buildOverlay(root);
    buildDialog(root);
}

void buildMoviePlayer(GameObject& root) {
    root.addComponent<platform::ui::Canvas>().sortingOrder = kMovieCanvasOrder;
    GameObject& movie = fullScreen(root, "MoviePlayer");
    movie.addComponent<platform::media::VideoPlayer>();
    movie.addComponent<platform::media::AudioSource>();
    auto& raw = movie.addComponent<platform::ui::RawImage>();
    // White as a tint leaves the movie's own colours unchanged.
    raw.color = Color::white();
    movie.addComponent<MoviePlayer>();
    // Only the child is switched off; the canvas object itself stays active.
    movie.setActive(false);
}

// Adds no canvas of its own, so the instance has to be placed under a screen's canvas.
void buildVersionText(GameObject& root) {
    // Bottom right corner of the screen it is placed in, on a dark plate that keeps it legible
    // over any picture.
    root.addComponent<RectTransform>().place({780, 1836, 270, 56});
    roundedImage(root, UiPalette::VersionPlate, 28);
    auto& text = root.addComponent<platform::ui::Text>();
    text.fontSize = 32;
    text.color = UiPalette::VersionText;
    // Supplies the string when it starts, which is why the text is left empty above.
    root.addComponent<VersionText>();
}

}  // namespace

void registerAll() {
    // The keys are string views, which do not convert to std::string implicitly, hence the
    // explicit copies.
    platform::Resources::registerTemplate(std::string(CommonCanvasTemplate),
                                          {"CommonCanvas", buildCommonCanvas});
    platform::Resources::registerTemplate(std::string(MoviePlayerTemplate),
                                          {"MoviePlayerCanvas", buildMoviePlayer});
    platform::Resources::registerTemplate(std::string(VersionTextTemplate),
                                          {"VersionText", buildVersionText});
}

}  // namespace Pallix::UiTemplates

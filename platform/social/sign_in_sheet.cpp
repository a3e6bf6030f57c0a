/*
 * Builds the sign-in sheet from canvas widgets and turns its buttons into a single answer for the
 * caller. Opening it creates the widget tree, hands the widgets and the callback to a component on
 * the root, and subscribes that component to both buttons. The first click decides: it reports at
 * once or after a timed wait. Reporting destroys the sheet and then calls the callback. If the
 * sheet is destroyed earlier by other means, its subscriptions go with it and no answer is given.
 */
#include "platform/social/sign_in_sheet.h"

#include <cctype>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/rx/frame_streams.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widget_builders.h"

namespace platform::social {

namespace {

using ui::Color;

constexpr int kSheetSortingOrder = 30000;  // above every canvas of the app
constexpr float kPanelTop = 1120;
// Reaches from the panel's top to the bottom edge of a canvas 1920 high: 800 units.
constexpr float kPanelHeight = 1920 - kPanelTop;
constexpr float kRadius = 48;

constexpr Color kPanel{250, 250, 252, 255};
constexpr Color kInk{32, 33, 36, 255};
constexpr Color kMuted{84, 88, 94, 255};
constexpr Color kAccent{21, 101, 192, 255};
constexpr Color kCard{238, 240, 243, 255};
constexpr Color kBadge{0, 128, 110, 255};
constexpr Color kAvatar{92, 84, 180, 255};
constexpr Color kCancelFace{226, 229, 234, 255};
constexpr Color kPressedTint{204, 204, 212, 255};

// The first character of the name, as the avatar shows it.
std::string initialOf(const std::string& name) {
    if (name.empty()) return "?";
    const auto first = static_cast<unsigned char>(name[0]);
    // The byte is handled as unsigned because toupper is undefined for negative values, which a
    // plain char can hold. Only ASCII letters are raised to upper case.
    if (first < 0x80) return std::string(1, static_cast<char>(std::toupper(first)));
    std::size_t length = 1;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. For "あ" (E3 81 82)
    // the loop stops at length 3, so the character isn't cut in half; the size check ends it on a
    // truncated name.
    while (length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        ++length;
    return name.substr(0, length);
}

ui::Text& leftLabel(GameObject& parent, const char* name, const Rect& rect, int size, Color color,
                    const std::string& text) {
    auto& label = ui::labelChild(parent, name, rect, size, color);
    label.alignment = ui::TextAlignment::MiddleLeft;
    label.text = text;
    return label;
}

// A pill-shaped button with its caption centred.
ui::Button& pill(GameObject& parent, const char* name, const Rect& rect, const char* caption,
                 Color face, Color ink) {
    GameObject& o = ui::placedChild(parent, name, rect);
    // A radius of half the height turns the ends into half circles: 62 for the sheet's buttons,
    // which are 124 high.
    ui::softShadow(o, {20, 24, 60, 70}, rect.height / 2, 10, {0, 5});
    ui::roundedShape(o, face, rect.height / 2);
    auto& button = o.addComponent<ui::Button>();
    button.colors.pressed = kPressedTint;
    ui::labelChild(o, "Label", {0, 0, rect.width, rect.height}, 48, ink).text = caption;
    return button;
}

}  // namespace

// The returned reference holds only until the sheet reports, as it destroys itself then.
SignInSheet& SignInSheet::open(Engine& engine, const std::string& accountName, double signInSeconds,
                               std::function<void(Choice)> chosen) {
    GameObject& root = engine.createObject("GameServicesSignIn");
    // Keeps the sheet, and the answer the caller waits for, alive if the app changes scene
    // meanwhile.
    root.markDontDestroyOnLoad();
    root.addComponent<ui::Canvas>().sortingOrder = kSheetSortingOrder;
    GameObject& veil = engine.createObject("Veil", &root);
    veil.addComponent<ui::RectTransform>().stretch();
    veil.addComponent<ui::Image>().color = Color::black(170);

    // A bottom sheet, as a platform's own sign-in comes up on a phone: rounded above, square
    // where it meets the bottom of the screen.
    GameObject& panel = ui::placedChild(root, "Panel", {0, kPanelTop, 1080, kPanelHeight});
    ui::softShadow(panel, Color::black(120), kRadius, 40, {0, -8});
    ui::roundedShape(panel, kPanel, kRadius);
    // The panel is rounded at all four corners. This strip in the same colour, 48 high from y 752
    // to 800, fills in the bottom two and makes them square.
    ui::placedChild(panel, "Foot", {0, kPanelHeight - kRadius, 1080, kRadius})
        .addComponent<ui::Image>()
        .color = kPanel;
    ui::roundedShape(ui::placedChild(panel, "Grip", {490, 26, 100, 12}), {200, 202, 208, 255}, 6);

    GameObject& badge = ui::placedChild(panel, "Badge", {60, 80, 120, 120});
    ui::roundedShape(badge, kBadge, 60);
    ui::labelChild(badge, "Mark", {0, 0, 120, 120}, 64, Color::white()).text = "★";
    leftLabel(panel, "Title", {212, 78, 808, 70}, 54, kInk, "ゲームサービス");
    leftLabel(panel, "Subtitle", {212, 146, 808, 52}, 34, kMuted,
              "ログインしてゲームを続けましょう");

    GameObject& card = ui::placedChild(panel, "Account", {60, 250, 960, 150});
    ui::roundedShape(card, kCard, 28);
    GameObject& avatar = ui::placedChild(card, "Avatar", {28, 25, 100, 100});
    ui::roundedShape(avatar, kAvatar, 50);
    ui::labelChild(avatar, "Initial", {0, 0, 100, 100}, 52, Color::white()).text =
        initialOf(accountName);
    leftLabel(card, "Name", {158, 22, 770, 60}, 44, kInk, accountName);
    leftLabel(card, "Kind", {158, 84, 770, 44}, 30, kMuted, "このデバイスのアカウント");

    auto& note = ui::labelChild(panel, "Note", {60, 428, 960, 100}, 34, kMuted);
    note.alignment = ui::TextAlignment::UpperLeft;
    note.text =
        "ログインすると、ゲームの進み具合をこのアカウントに\n"
        "保存し、次からは自動でログインします。";
    // Empty until the sign-in button is pressed; choose writes the waiting text here.
    auto& status = leftLabel(panel, "Status", {60, 536, 960, 56}, 36, kAccent, "");
    // The two buttons span 60 to 510 and 570 to 1020, which leaves 60 at each side of the 1080
    // wide panel and between them.
    auto& cancel = pill(panel, "Cancel", {60, 612, 450, 124}, "キャンセル", kCancelFace, kInk);
    auto& signIn = pill(panel, "SignIn", {570, 612, 450, 124}, "ログイン", kAccent, Color::white());

    auto& sheet = root.addComponent<SignInSheet>();
    sheet.SignIn = signIn;
    sheet.Cancel = cancel;
    sheet.Status = status;
    sheet.chosen_ = std::move(chosen);
    sheet.signInSeconds_ = signInSeconds;
    // The handlers refer to the component, and the component owns the subscriptions and disposes
    // them in onDestroy, so a click can't reach a sheet that is gone.
    sheet.subscriptions_.add(
        signIn.onClick().subscribe([&sheet](const rx::Unit&) { sheet.choose(Choice::SignIn); }));
    sheet.subscriptions_.add(
        cancel.onClick().subscribe([&sheet](const rx::Unit&) { sheet.choose(Choice::Cancel); }));
    return sheet;
}

void SignInSheet::choose(Choice choice) {
    if (chose_) return;  // one answer per sheet
    chose_ = true;
    // The callback is moved to a local first, because destroying the object may take the component
    // and its members along. No member is used after the destroy, and the callback is free to open
    // another sheet.
    auto report = [this, choice] {
        auto chosen = std::move(chosen_);
        engine().destroy(gameObject());
        if (chosen) chosen(choice);
    };
    // Cancel never waits. With a wait of zero or less a sign-in also reports within the click, and
    // the waiting text isn't shown.
    if (choice == Choice::Cancel || signInSeconds_ <= 0) {
        report();
        return;
    }
    if (Status) Status->text = SigningInText;
    if (SignIn) SignIn->interactable = false;
    if (Cancel) Cancel->interactable = false;
    // Held with the click subscriptions, so a sheet destroyed during the wait drops the timer as
    // well and doesn't report.
    subscriptions_.add(rx::timer(signInSeconds_).subscribe([report](std::int64_t) { report(); }));
}

}  // namespace platform::social

#include "platform/social/sign_in_sheet.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/rx/frame_streams.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform::social {

namespace {

using ui::Color;

constexpr int kSheetSortingOrder = 30000;  // above every canvas of the app

GameObject& placed(GameObject& parent, const char* name, const Rect& rect) {
    GameObject& o = parent.engine().createObject(name, &parent);
    o.addComponent<ui::RectTransform>().place(rect);
    return o;
}

ui::Text& label(GameObject& parent, const char* name, const Rect& rect, int size, Color color) {
    auto& text = placed(parent, name, rect).addComponent<ui::Text>();
    text.fontSize = size;
    text.color = color;
    return text;
}

ui::Button& button(GameObject& parent, const char* name, const Rect& rect, const char* caption,
                   Color fill, Color ink) {
    GameObject& o = placed(parent, name, rect);
    o.addComponent<ui::Image>().color = fill;
    auto& b = o.addComponent<ui::Button>();
    label(o, "Label", {0, 0, rect.width, rect.height}, 48, ink).text = caption;
    return b;
}

}  // namespace

SignInSheet& SignInSheet::open(Engine& engine, const std::string& accountName, double signInSeconds,
                               std::function<void(Choice)> chosen) {
    GameObject& root = engine.createObject("GameServicesSignIn");
    root.markDontDestroyOnLoad();
    root.addComponent<ui::Canvas>().sortingOrder = kSheetSortingOrder;
    GameObject& veil = engine.createObject("Veil", &root);
    veil.addComponent<ui::RectTransform>().stretch();
    veil.addComponent<ui::Image>().color = Color::black(170);

    // A bottom sheet, as the platform's own sign-in looks on a phone.
    GameObject& panel = placed(root, "Panel", {0, 1180, 1080, 740});
    panel.addComponent<ui::Image>().color = {250, 250, 252, 255};
    GameObject& badge = placed(panel, "Badge", {60, 60, 110, 110});
    badge.addComponent<ui::Image>().color = {52, 168, 83, 255};
    label(badge, "Mark", {0, 0, 110, 110}, 64, Color::white()).text = "G";
    label(panel, "Title", {200, 60, 820, 110}, 52, {32, 33, 36, 255}).text = "Game Services";
    auto& account = label(panel, "Account", {60, 220, 960, 90}, 44, {32, 33, 36, 255});
    account.text = "Account: " + accountName;
    account.alignment = ui::TextAlignment::MiddleLeft;
    auto& note = label(panel, "Note", {60, 310, 960, 120}, 34, {95, 99, 104, 255});
    note.text = "Sign in to keep your game progress with this account.";
    note.alignment = ui::TextAlignment::UpperLeft;
    auto& status = label(panel, "Status", {60, 430, 960, 60}, 36, {26, 115, 232, 255});
    auto& cancel = button(panel, "Cancel", {60, 520, 450, 130}, "Cancel", {232, 234, 237, 255},
                          {60, 64, 67, 255});
    auto& signIn = button(panel, "SignIn", {570, 520, 450, 130}, "Sign in", {26, 115, 232, 255},
                          Color::white());

    auto& sheet = root.addComponent<SignInSheet>();
    sheet.SignIn = signIn;
    sheet.Cancel = cancel;
    sheet.Status = status;
    sheet.chosen_ = std::move(chosen);
    sheet.signInSeconds_ = signInSeconds;
    sheet.subscriptions_.add(
        signIn.onClick().subscribe([&sheet](const rx::Unit&) { sheet.choose(Choice::SignIn); }));
    sheet.subscriptions_.add(
        cancel.onClick().subscribe([&sheet](const rx::Unit&) { sheet.choose(Choice::Cancel); }));
    return sheet;
}

void SignInSheet::choose(Choice choice) {
    if (chose_) return;  // one answer per sheet
    chose_ = true;
    auto report = [this, choice] {
        auto chosen = std::move(chosen_);
        engine().destroy(gameObject());
        if (chosen) chosen(choice);
    };
    if (choice == Choice::Cancel || signInSeconds_ <= 0) {
        report();
        return;
    }
    if (Status) Status->text = "Signing in...";
    subscriptions_.add(rx::timer(signInSeconds_).subscribe([report](std::int64_t) { report(); }));
}

}  // namespace platform::social

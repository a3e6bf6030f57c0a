/*
 * Builds the settings screen in code: a root canvas with backdrop, header and back button, then
 * three plates for sound, account and about, and the licence panel. Each build function makes its
 * plate, adds the component that runs those rows and stores the widgets in its handles. The
 * components are added before their handles are filled, so the whole layout has to be built before
 * any start() runs. Texts that depend on state are left empty or at a default here and set by the
 * components. Positions count from the parent's corner, on a screen of 1080 by 1920.
 */
#include "app/screens/settings/settings_layout.h"

#include "app/screens/settings/about_settings.h"
#include "app/screens/settings/account_settings.h"
#include "app/screens/settings/settings_texts.h"
#include "app/screens/settings/settings_ui.h"
#include "app/screens/settings/sound_settings.h"
#include "app/ui/layout_kit.h"
#include "app/ui/ui_palette.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/widget_builders.h"

namespace Pallix::Scenes {

namespace {

using platform::GameObject;
using platform::ui::Color;
using platform::ui::TextAlignment;
namespace Texts = SettingsTexts;

// The margins add up on both levels: 40 + 1000 + 40 is the screen's 1080, and inside a plate 40 +
// 920 + 40 is its 1000. Change one number and its partner has to follow.
constexpr float kPanelLeft = 40, kPanelWidth = 1000, kInner = 40, kInnerWidth = 920;
// Stacked row buttons start 126 apart (270 and 396, 190 and 316), which leaves a gap of 22 at this
// height.
constexpr float kRowButtonHeight = 104;
constexpr Color kHeadingText = UiPalette::Band;
constexpr Color kDangerButton{178, 40, 48, 255};
constexpr Color kTrack{206, 204, 216, 255};

// A light plate with rounded corners on a soft shadow, holding one group of rows.
GameObject& panel(GameObject& root, const char* name, float top, float height,
                  const char* heading) {
    GameObject& plate = Kit::node(root, name, {kPanelLeft, top, kPanelWidth, height});
    platform::ui::softShadow(plate, UiPalette::PanelShadow, 32, 24, {0, 10});
    platform::ui::roundedShape(plate, UiPalette::Panel, 32);
    // The heading takes 20 to 96 from the plate's top, so the rows of each plate start at 100 or
    // lower.
    auto& title =
        Kit::label(plate, "Heading", {kInner, 20, kInnerWidth, 76}, heading, 48, kHeadingText);
    title.alignment = TextAlignment::MiddleLeft;
    return plate;
}

platform::ui::Text& rowText(GameObject& parent, const char* name, const platform::Rect& rect,
                            const std::string& text, int size, TextAlignment alignment) {
    auto& t = Kit::label(parent, name, rect, text, size, UiPalette::MessageText);
    t.alignment = alignment;
    return t;
}

platform::ui::Text& captionOf(platform::ui::Button& button) {
    // Counts on the kit's button having its caption as the first child. A child put in front of
    // it, or a button without children, would break this.
    return *button.gameObject().children().front()->getComponent<platform::ui::Text>();
}

platform::ui::Button& rowButton(GameObject& parent, const char* name, float top,
                                const char* caption, Color color, Color labelColor) {
    auto& button =
        Kit::button(parent, name, {kInner, top, kInnerWidth, kRowButtonHeight}, caption, color, 44);
    // The kit's button is given only the plate's colour, so the caption gets its own afterwards.
    captionOf(button).color = labelColor;
    return button;
}

// A level from 0 to 1: a rounded track, filled from the left up to the level.
platform::ui::Slider& slider(GameObject& parent, const char* name, const platform::Rect& rect) {
    GameObject& track = Kit::node(parent, name, rect);
    // A radius of half the height makes the ends round: 25 for the 50 high tracks used here.
    platform::ui::roundedShape(track, kTrack, rect.height / 2);
    auto& s = track.addComponent<platform::ui::Slider>();
    GameObject& fill = Kit::stretched(track, "Fill");
    platform::ui::roundedShape(fill, UiPalette::PrimaryButton, rect.height / 2);
    // The slider sizes this rectangle to its value; the knob hangs on it and so needs no code to
    // follow the level.
    s.setFillRect(fill.getComponent<platform::ui::RectTransform>());
    // A knob at the end of the fill says the level can be dragged.
    GameObject& knob = track.engine().createObject("Knob", &fill);
    auto& place = knob.addComponent<platform::ui::RectTransform>();
    // Both anchors sit at the middle of the fill's right edge, and the pivot is the knob's centre,
    // so the knob is centred on the spot where the fill ends.
    place.anchorMin = place.anchorMax = {1, 0.5f};
    place.pivot = {0.5f, 0.5f};
    // For a track 50 high the knob is 74 across and stands out 12 above and below; half of that,
    // 37, as the radius makes it a circle.
    place.sizeDelta = {rect.height + 24, rect.height + 24};
    platform::ui::softShadow(knob, UiPalette::PanelShadow, (rect.height + 24) / 2, 10, {0, 4});
    platform::ui::roundedShape(knob, Color::white(), (rect.height + 24) / 2);
    return s;
}

void buildSound(GameObject& root) {
    // The plates keep 40 between them: the header ends at 260, Sound runs from 300 to 780, Account
    // from 820 to 1340 and About from 1380 to 1850. A taller plate pushes down all those below it.
    GameObject& plate = panel(root, "Sound", 300, 480, Texts::Sound);
    auto& sound = plate.addComponent<SoundSettings>();
    const float rows[] = {112, 222};
    const char* names[] = {"Music", "Effects"};
    const char* captions[] = {Texts::Music, Texts::Effects};
    for (int i = 0; i < 2; ++i) {
        // The prefix of the row's object names, giving MusicLabel, MusicVolume and MusicValue;
        // these are part of the paths by which widgets are reached.
        const std::string n = names[i];
        rowText(plate, (n + "Label").c_str(), {kInner, rows[i], 200, 90}, captions[i], 44,
                TextAlignment::MiddleLeft);
        // The 20 centres the 50 high track in its 90 high row. Across, the label ends at 240, the
        // track runs from 250 to 790 and the value from 810 to 960, the plate's inner edge.
        auto& level = slider(plate, (n + "Volume").c_str(), {250, rows[i] + 20, 540, 50});
        auto& value = rowText(plate, (n + "Value").c_str(), {810, rows[i], 150, 90}, "", 44,
                              TextAlignment::MiddleRight);
        (i == 0 ? sound.MusicVolume : sound.EffectsVolume) = level;
        (i == 0 ? sound.MusicValue : sound.EffectsValue) = value;
    }
    auto& mute = rowButton(plate, "Mute", 340, Texts::MuteOff, UiPalette::SecondaryButton,
                           UiPalette::SecondaryLabel);
    sound.Mute = mute;
    // Kept apart from the button because SoundSettings rewrites the caption with each change of
    // mute.
    sound.MuteLabel = captionOf(mute);
}

void buildAccount(GameObject& root) {
    GameObject& plate = panel(root, "Account", 820, 520, Texts::Account);
    auto& account = plate.addComponent<AccountSettings>();
    // High enough for two lines, as both status texts have a line break; refresh() fills it.
    account.Status = rowText(plate, "Status", {kInner, 104, kInnerWidth, 140}, "", 38,
                             TextAlignment::MiddleLeft);
    auto& link = rowButton(plate, "Link", 270, Texts::Link, UiPalette::PrimaryButton,
                           UiPalette::PrimaryLabel);
    account.Link = link;
    account.LinkLabel = captionOf(link);
    // The image on the button's own object is its plate, which refresh() recolours when the link
    // state changes.
    account.LinkPlate = link.gameObject().getComponent<platform::ui::Image>();
    account.Delete =
        rowButton(plate, "Delete", 396, Texts::Delete, kDangerButton, UiPalette::PrimaryLabel);
}

void buildAbout(GameObject& root) {
    GameObject& plate = panel(root, "About", 1380, 470, Texts::About);
    auto& about = plate.addComponent<AboutSettings>();
    about.Version = rowText(plate, "Version", {kInner, 100, kInnerWidth, 70}, "", 40,
                            TextAlignment::MiddleLeft);
    about.PrivacyPolicy = rowButton(plate, "PrivacyPolicy", 190, Texts::PrivacyPolicy,
                                    UiPalette::SecondaryButton, UiPalette::SecondaryLabel);
    about.Licences = rowButton(plate, "Licences", 316, Texts::Licences, UiPalette::SecondaryButton,
                               UiPalette::SecondaryLabel);

    // Over everything, catching every tap until it is closed.
    GameObject& licences = Kit::stretched(root, "LicencePanel");
    // A child of the root and not of the About plate, so that it stretches over the whole screen.
    licences.addComponent<platform::ui::Image>().color = {0, 0, 0, UiPalette::GuardAlpha};
    GameObject& sheet = panel(licences, "Sheet", 140, 1640, Texts::LicencesTitle);
    // The list ends at 1460, leaving 40 before the Close button, which ends at 1604 on a sheet
    // 1640 high.
    about.LicenceList =
        rowText(sheet, "List", {kInner, 120, kInnerWidth, 1340}, "", 32, TextAlignment::UpperLeft);
    about.CloseLicences = rowButton(sheet, "Close", 1500, Texts::Close, UiPalette::PrimaryButton,
                                    UiPalette::PrimaryLabel);
    // The handle is the dimmed backdrop, not the sheet, so hiding it also takes away what catches
    // the taps.
    about.LicencePanel = licences;
}

}  // namespace

// Settings / Background, Header/Title, back, Sound/(MusicVolume, MusicValue, EffectsVolume,
// EffectsValue, Mute), Account/(Status, Link, Delete), About/(Version, PrivacyPolicy,
// Licences), LicencePanel/Sheet/(List, Close).
void buildSettingsLayout(platform::Engine& engine) {
    GameObject& root = engine.createObject("Settings");
    root.addComponent<platform::ui::Canvas>();
    Kit::box(root, "Background", {0, 0, 1080, 1920}, Color::white()).sprite = Kit::menuBackdrop();
    auto& header = Kit::box(root, "Header", {0, 80, 1080, 180}, {58, 52, 110, 255});
    Kit::label(header.gameObject(), "Title", {0, 0, 1080, 180}, Texts::Title, 72, Color::white());
    auto& back = Kit::button(root, "back", {30, 110, 220, 120}, Texts::Back, {70, 70, 96, 255}, 44);

    buildSound(root);
    buildAccount(root);
    // Goes last, so that the licence panel it adds to the root is created after the header, the
    // back button and the plates it has to cover.
    buildAbout(root);

    root.addComponent<SettingsUI>().back = back;
}

}  // namespace Pallix::Scenes

/*
 * Turns a player's moves into taps and waits on the driver, which steps the app frame by frame.
 * The larger moves are built from the smaller: toThame can start with toMainMenu, which runs
 * passStartup and declineLinking, and these press their dialog buttons through answer. A draw has
 * an order: drawTen on a theme screen, waitForResults, then results before closeResults.
 */
#include "tests/e2e/player.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "app/screens/draw/mini_wallpaper_node.h"
#include "app/screens/startup/startup.h"
#include "app/ui/legible_text.h"
#include "platform/ui/text.h"

namespace Pallix::E2e {

namespace {
constexpr double kTween = 0.35;  // a dialog's or a view's opening or closing, with a frame
}

std::string Paths::icon(int card) {
    char name[40];
    std::snprintf(name, sizeof name, "ThameMenu/icons/Icon_%02d", card);
    return name;
}

Player::Player(const ServerEndpoints& server, const Device& device, const std::string& name)
    : app_(server, device, {.name = name}) {}

void Player::play(const std::function<void()>& moves) {
    // A failed move skips the rest of the moves, but the test's code after play still runs.
    // Exceptions of other types pass through.
    try {
        moves();
    } catch (const platform::drive::DriveFailure& failure) {
        ADD_FAILURE() << failure.message() << "\n" << failure.tree();
    }
}

std::string Player::text(const std::string& path) {
    platform::GameObject* o = app_.find(path);
    // A missing object or text comes back as a marker naming the path, so a failed comparison
    // shows what was absent.
    if (!o) return "<" + path + " is not shown>";
    auto* t = o->getComponent<platform::ui::Text>();
    return t ? t->text : "<no text at " + path + ">";
}

void Player::shot(const std::string& name) {
    driver().frame();
    driver().screenshot(name + ".png");
    // Every text on a screenshot is one a player can read.
    for (const std::string& text : Legibility::smallTexts(app_.engine()))
        ADD_FAILURE() << name << ": " << text;
}

std::string Player::answer(const std::string& caption, const char* button, double timeoutSeconds) {
    auto& d = driver();
    // Frames until the dialog asked for is up: not one still closing, nor the dialog object
    // of the first frame, active until it starts (a release start has no debug menu to wait
    // through first).
    const double until = d.elapsedSeconds() + timeoutSeconds;
    while (!(active(Paths::Dialog) && text(Paths::DialogCaption) == caption) &&
           d.elapsedSeconds() < until)
        d.frame();
    d.advance(kTween);
    // The loop above also ends on a timeout, so it is this check that reports a dialog that never
    // came.
    d.expectText(Paths::DialogCaption, caption);
    // Read before the tap, while the dialog is still open.
    const std::string message = text(Paths::DialogMessage);
    d.tap(button);
    d.advance(kTween);
    return message;
}

void Player::passStartup() {
    // Without the debug menu there is no start button to tap, and waiting for it would time out.
    if (!Startup::DebugMenuEnabled()) return;
    driver().waitFor("gui:起動", 60);
    driver().tap("gui:起動");
    answer(Startup::StartCaption, Paths::DialogYes);
}

void Player::declineLinking() {
    answer("データ連携", Paths::DialogNo);
}

void Player::toMainMenu() {
    passStartup();
    declineLinking();
    driver().waitFor(Paths::Banner1, 60);
    driver().advance(0.5);  // the transition's fade
}

void Player::toThame(int n) {
    if (!active(Paths::Banner1)) toMainMenu();
    char banner[40];
    std::snprintf(banner, sizeof banner, "MainMenu/thameNodeRoot/Thame_%02d", n);
    driver().tap(banner);
    driver().waitFor(Paths::Icons, 60);
    driver().advance(0.5);
}

void Player::drawTen() {
    driver().tap(Paths::DrawTen);
    driver().waitFor(Paths::DrawAnimation, 30);
}

void Player::waitForResults(double timeoutSeconds) {
    const double until = driver().elapsedSeconds() + timeoutSeconds;
    while (!draw().IsResult()) {
        if (driver().elapsedSeconds() > until) {
            // A timeout is recorded, not thrown, so the caller's next move still runs.
            ADD_FAILURE() << "no results within " << timeoutSeconds << " s\n" << app_.tree();
            return;
        }
        driver().frame();
    }
}

void Player::closeResults() {
    driver().tap(Paths::Panel);
    driver().advance(0.5);
    EXPECT_FALSE(active(Paths::Panel)) << app_.tree();
}

DrawController& Player::draw() {
    platform::GameObject* root = app_.find("ThameMenu");
    // Thrown as a DriveFailure so that play reports it with the tree.
    if (!root) throw platform::drive::DriveFailure("no theme screen", app_.tree());
    return *root->getComponent<DrawController>();
}

std::vector<Player::Shown> Player::results() {
    std::vector<Shown> shown;
    for (const auto& node : draw().miniWallpaperNodes) {
        // Slots that are empty or hidden are left out, so the size of the result is the number of
        // cards on show.
        if (!node || !node->gameObject().activeInHierarchy()) continue;
        shown.push_back({node->gameObject().name(), node->IsNew->activeSelf(),
                         node->Background ? node->Background->sprite : nullptr});
    }
    return shown;
}

}  // namespace Pallix::E2e

/*
 * Acts as a user of an engine whose clock is moved by hand: it waits for things, taps them, checks
 * texts and takes screenshots. Time passes only through frame(), which settles network and worker
 * activity, advances the clock and ticks the engine, so time-outs count virtual seconds. A step's
 * target is parsed into a path that names either an immediate-mode button or a scene object;
 * aimAt() turns it into a canvas point, and tapCanvasPoint() presses there. A step that cannot be
 * done ends in fail(), which throws with the object tree attached.
 */
#include "platform/drive/driver.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/drive/scene_tree_text.h"
#include "platform/engine/work_in_flight.h"
#include "platform/net/network_wait.h"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_tree.h"

namespace platform::drive {
namespace {

std::string inQuotes(std::string_view text) {
    std::string quoted(1, '"');
    (quoted += text) += '"';
    return quoted;
}

std::string point(Vector2 p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f)", p.x, p.y);
    return buffer;
}

// The first match in draw order wins when labels repeat. The result points at a draw list entry,
// so callers here finish with it before running another frame.
const ui::GuiButtonDraw* findGuiButton(Engine& engine, std::string_view label) {
    for (const auto& button : engine.service<ui::ImmediateGui>().drawList())
        if (nameMatches(label, button.label)) return &button;
    return nullptr;
}

// Whether `inner` is `outer` or lies below it.
bool isWithin(const GameObject& inner, const GameObject& outer) {
    for (const GameObject* at = &inner; at; at = at->parent())
        if (at == &outer) return true;
    return false;
}

// Whether a button sits on the way from `from` up to `to` (both included).
bool hasSelectable(const GameObject& from, const GameObject& to) {
    // The component is looked for before the stop test, so that `to` itself is examined too.
    for (const GameObject* at = &from; at; at = at->parent()) {
        if (at->getComponent<ui::Selectable>()) return true;
        if (at == &to) break;
    }
    return false;
}

}  // namespace

// what() carries message and tree together, while the bare message is kept apart. The base is
// initialised first, so `tree` is copied into its text before being moved from.
DriveFailure::DriveFailure(const std::string& message, std::string tree)
    : std::runtime_error(message + "\nobject tree:\n" + tree),
      message_(message),
      tree_(std::move(tree)) {}

Driver::Driver(Engine& engine, ManualClock& clock, DriverOptions options)
    : engine_(engine), clock_(clock), options_(std::move(options)), start_(clock.monotonic()) {}

double Driver::elapsedSeconds() const {
    return static_cast<double>((clock_.monotonic() - start_).count()) * 1e-9;
}

void Driver::frame() {
    checkRunning("frame");
    // Requests in flight are answered before virtual time moves: each takes one frame, and
    // waits and expectations see the same app whatever the server's speed. Only one silent
    // past its patience lets the clock run on (with a moment of real time a frame), so that
    // its time-out can fire.
    if (net::settleNetwork(engine_, options_.networkPatience) > 0)
        net::waitForNetwork(engine_, options_.networkWait);
    // Likewise the workers: what they finish in real time is handed over in the next frame,
    // however slowly they ran.
    engine_.service<WorkInFlight>().settle(options_.workPatience);
    // A rate of zero or less counts as 60. The division truncates: 60 frames a second gives steps
    // of 16,666,666 ns.
    const int fps = engine_.targetFrameRate() > 0 ? engine_.targetFrameRate() : 60;
    // The clock moves before the tick, so the tick already sees the new frame's time.
    clock_.advance(Clock::Duration{1'000'000'000LL / fps});
    if (!frameWork_) {
        engine_.tick();
        return;
    }
    // Real time, not the virtual clock, and around the tick alone: the settling and waiting above
    // is not counted as frame work.
    const auto begin = std::chrono::steady_clock::now();
    engine_.tick();
    frameWork_(std::chrono::steady_clock::now() - begin);
}

// Runs whole frames until the moment is reached or passed, so it may overshoot by part of a frame.
// At 60 frames a second, 60 steps make 999,999,960 ns, just short of one second, so advance(1)
// runs a 61st. Zero or negative seconds run none.
void Driver::advance(double seconds) {
    const auto until = clock_.monotonic() + std::chrono::duration_cast<Clock::Duration>(
                                                std::chrono::duration<double>(seconds));
    while (clock_.monotonic() < until)
        frame();
}

// Returns null on success for a GUI label, since such a button has no GameObject; a failure always
// throws instead.
GameObject* Driver::waitFor(std::string_view text, double timeoutSeconds) {
    const ObjectPath path = ObjectPath::parse(text);
    checkRunning("wait-for " + path.text());
    const auto until = clock_.monotonic() + std::chrono::duration_cast<Clock::Duration>(
                                                std::chrono::duration<double>(timeoutSeconds));
    while (true) {
        if (path.guiLabel()) {
            if (findGuiButton(engine_, *path.guiLabel())) return nullptr;
        } else if (GameObject* object = path.findActive(engine_)) {
            return object;
        }
        // Tested after the lookup, so a time-out of zero still looks once and the last frame's
        // result still counts.
        if (clock_.monotonic() >= until) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
            fail("wait-for " + path.text() + ": not there within " + seconds +
                 " s: " + whyNotActive(path));
        }
        checkRunning("wait-for " + path.text());
        frame();
    }
}

void Driver::tap(std::string_view text, double timeoutSeconds) {
    const ObjectPath path = ObjectPath::parse(text);
    const std::string step = "tap " + path.text();
    checkRunning(step);
    const auto until = clock_.monotonic() + std::chrono::duration_cast<Clock::Duration>(
                                                std::chrono::duration<double>(timeoutSeconds));
    // Frames until a player's tap at the target's centre would reach it: a scene fading in, a
    // dialog still opening or a loading overlay still up takes the tap, and a tap taken so is
    // a step that did not happen.
    const double start = elapsedSeconds();
    // Keeps the first obstacle only, for the note; a time-out reports the latest one instead.
    std::string waitedFor;
    while (true) {
        const TapAim aim = aimAt(path);
        if (aim.reachable) {
            if (!waitedFor.empty()) {
                char waited[32];
                std::snprintf(waited, sizeof waited, "%.2f", elapsedSeconds() - start);
                note(step + ": waited " + waited + " s (" + waitedFor + ")");
            }
            tapCanvasPoint(aim.point);
            return;
        }
        if (clock_.monotonic() >= until) fail(step + ": " + aim.why);
        if (waitedFor.empty()) waitedFor = aim.why;
        checkRunning(step);
        frame();
    }
}

// Taps in the present state without waiting. Something covering the target only earns a note, but
// a target with no point on the canvas fails.
void Driver::tapNow(std::string_view text) {
    const ObjectPath path = ObjectPath::parse(text);
    const std::string step = "tap " + path.text();
    checkRunning(step);
    const TapAim aim = aimAt(path);
    if (!aim.placed) fail(step + ": " + aim.why);
    if (!aim.reachable) note(step + ": " + aim.why);
    tapCanvasPoint(aim.point);
}

// Fills in `placed` once the target has a point on the canvas, and `reachable` once a tap there
// would get to it. Whenever `reachable` stays false, `why` says what stands in the way.
Driver::TapAim Driver::aimAt(const ObjectPath& path) {
    TapAim aim;
    if (path.guiLabel()) {
        const ui::GuiButtonDraw* button = findGuiButton(engine_, *path.guiLabel());
        if (!button) {
            aim.why = whyNotActive(path);
            return aim;
        }
        const Rect r = button->rect;  // screen pixels, top-left origin; drawn over everything
        const ScreenState& screen = engine_.screen();
        // Screen pixels to canvas units: on a screen twice as wide as the canvas sx is 0.5, so a
        // button at x 100 with width 40 has its centre at 120 and is aimed at 60.
        const float sx = static_cast<float>(ui::kCanvasWidth) / static_cast<float>(screen.width);
        const float sy = static_cast<float>(ui::kCanvasHeight) / static_cast<float>(screen.height);
        aim.point = {(r.x + r.width / 2) * sx, (r.y + r.height / 2) * sy};
        aim.placed = aim.reachable = true;
        return aim;
    }
    GameObject* object = path.findActive(engine_);
    if (!object) {
        aim.why = whyNotActive(path);
        return aim;
    }
    const std::vector<ui::UiNode> nodes = ui::layoutUi(engine_);
    const ui::UiNode* node = nullptr;
    for (const auto& n : nodes)
        if (n.object == object) node = &n;
    if (!node) {
        aim.why = pathOf(*object) + " is on no active canvas";
        return aim;
    }
    const ui::Quad quad = ui::canvasQuad(*node, node->rect);
    Vector2 centre{0, 0};
    // The mean of the corners is the middle of the quad even when it is rotated: (0,0), (100,0),
    // (100,40), (0,40) give (50,20).
    for (const Vector2& corner : quad.p) {
        centre.x += corner.x / 4;
        centre.y += corner.y / 4;
    }
    aim.point = centre;
    // Written as a negated range so that a NaN coordinate, which fails every comparison, is
    // rejected as well.
    if (!(centre.x >= 0 && centre.x < ui::kCanvasWidth && centre.y >= 0 &&
          centre.y < ui::kCanvasHeight)) {
        // Laid out off the canvas; it may yet slide in.
        aim.why = "its centre " + point(centre) + " is off the canvas";
        return aim;
    }
    // Set before the hit test, so that tapNow() can still tap a target that is covered.
    aim.placed = true;
    const ui::HitResult hit = ui::hitTest(nodes, centre);
    const std::string at = " at " + point(centre);
    if (!hit.node) {
        aim.why = "nothing" + at + " takes taps";
        return aim;
    }
    if (hit.target) {
        GameObject& taker = hit.target->gameObject();
        // Either direction counts: the path may name a panel whose inner button takes the tap, or
        // a label inside the button that does.
        if (isWithin(taker, *object) || isWithin(*object, taker)) {
            aim.reachable = true;
        } else {
            aim.why = "covered" + at + " by " + pathOf(*hit.node->object) +
                      (hit.node->object == &taker ? "" : " (taken by " + pathOf(taker) + ")");
        }
        return aim;
    }
    // Caught but taken by no button: the target's own surface (a panel that reads touches)
    // is reached; anything else over it - a click guard, a backdrop - or a button that does not
    // take input is in the way.
    GameObject& catcher = *hit.node->object;
    const bool ownSurface = isWithin(catcher, *object) && !hasSelectable(catcher, *object);
    if (ownSurface) {
        aim.reachable = true;
    } else if (isWithin(catcher, *object) || isWithin(*object, catcher)) {
        // Related to the target, yet with no hit target: either a button lies between the two and
        // did not take the tap, or an ancestor caught it in the target's place.
        aim.why = pathOf(catcher) + at + " is not interactable";
    } else {
        aim.why = "covered" + at + " by " + pathOf(catcher);
    }
    return aim;
}

// Pointer positions count y upwards from the bottom while the canvas counts it downwards, hence
// the subtraction: a point a quarter of the way down the canvas lands at three quarters of the
// screen's height.
void Driver::tapCanvasPoint(Vector2 canvasPoint) {
    const ScreenState& screen = engine_.screen();
    const Vector2 screenPoint{
        canvasPoint.x * static_cast<float>(screen.width) / static_cast<float>(ui::kCanvasWidth),
        static_cast<float>(screen.height) - canvasPoint.y * static_cast<float>(screen.height) /
                                                static_cast<float>(ui::kCanvasHeight)};
    engine_.input().setPointer(true, screenPoint);
    // The press needs a frame of its own; without it the release would overwrite it before the
    // engine ticked. If the app quits in this frame, the next frame() throws.
    frame();
    engine_.input().setPointer(false, screenPoint);
    frame();
}

// Checks the present state without running a frame, and the text must match exactly, case and
// spaces included.
void Driver::expectText(std::string_view text, std::string_view expected) {
    const ObjectPath path = ObjectPath::parse(text);
    checkRunning("expect-text " + path.text());
    GameObject& object = activeObject("expect-text", path);
    const std::string* shown = shownText(object);
    if (!shown) fail("expect-text " + path.text() + ": " + pathOf(object) + " shows no text");
    if (*shown != expected)
        fail("expect-text " + path.text() + ": shows " + inQuotes(*shown) + ", not " +
             inQuotes(expected));
}

void Driver::expectActive(std::string_view text) {
    const ObjectPath path = ObjectPath::parse(text);
    checkRunning("expect-active " + path.text());
    if (path.guiLabel()) {
        if (!findGuiButton(engine_, *path.guiLabel()))
            fail("expect-active " + path.text() + ": " + whyNotActive(path));
        return;
    }
    // Called for its throw alone; the object is not needed.
    activeObject("expect-active", path);
}

std::filesystem::path Driver::screenshot(const std::filesystem::path& file) {
    auto& render = engine_.service<render::RenderService>();
    if (!render.isOpen()) fail("screenshot " + file.string() + ": nothing is drawn (no canvas)");
    const std::filesystem::path target = file.is_absolute() ? file : options_.screenshotDir / file;
    // Directory and rendering errors are rethrown as DriveFailure, so that they too carry the
    // object tree.
    try {
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
        render.saveScreenshot(target);
    } catch (const std::exception& e) {
        fail("screenshot " + target.string() + ": " + e.what());
    }
    return target;
}

std::string Driver::tree() {
    return sceneTreeText(engine_);
}

// Takes the tree at the moment of failure, before any further frame can change it.
void Driver::fail(const std::string& message) {
    throw DriveFailure(message, tree());
}

void Driver::checkRunning(std::string_view step) {
    if (engine_.quitRequested()) fail(std::string(step) + ": the app has quit");
}

void Driver::note(const std::string& text) {
    if (options_.notes) *options_.notes << text << '\n';
}

// Meant for a path whose lookup has just failed: it does not test activity itself, so any match is
// reported as inactive. With several matches only the first is named.
std::string Driver::whyNotActive(const ObjectPath& path) {
    if (path.guiLabel())
        return "no GUI button labelled " + inQuotes(*path.guiLabel()) + " is drawn";
    const auto matches = path.matches(engine_);
    if (matches.empty()) return "no object at " + path.text();
    return pathOf(*matches.front()) + " is inactive";
}

// The dereference relies on fail() throwing, so a null object never gets that far.
GameObject& Driver::activeObject(std::string_view step, const ObjectPath& path) {
    GameObject* object = path.findActive(engine_);
    if (!object) fail(std::string(step) + " " + path.text() + ": " + whyNotActive(path));
    return *object;
}

}  // namespace platform::drive

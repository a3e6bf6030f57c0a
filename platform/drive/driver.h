#pragma once
// Drives an engine the way a player would, on a manual clock: frames advance the clock by one
// frame's time each, taps go through the input state to the event system (so click guards and
// dialogs stop them as they stop a player), and expectations read the object tree.
//
//   platform::drive::Driver driver{engine, clock};
//   driver.waitFor("MainMenu/**/Thame_01");          // frames until it is there and active
//   driver.tap("MainMenu/**/Thame_01");
//   driver.expectText("ThameMenu/**/countText", "30枚");
//   driver.screenshot("theme.png");
//
// A step that cannot be done throws DriveFailure, which carries the object tree as it was.

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/drive/object_path.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace platform::drive {

class DriveFailure : public std::runtime_error {
  public:
    DriveFailure(const std::string& message, std::string tree);
    const std::string& message() const { return message_; }
    const std::string& tree() const { return tree_; }

  private:
    std::string message_;
    std::string tree_;
};

struct DriverOptions {
    static constexpr double kDefaultWaitSeconds = 30;
    // How long, in real time, a web request may hold virtual time still: until it is
    // answered or this has passed, frames wait for it, so that a slow server makes a run
    // slower, never different. The app's longest time-out, as a player on the real clock
    // would wait.
    std::chrono::milliseconds networkPatience{60'000};
    // Past its patience a request gets this much real time a frame while virtual time runs
    // on, up to the app's own time-out.
    std::chrono::milliseconds networkWait{10};
    // The same for work off the main thread that comes back by itself (a worker's result, a
    // saved picture: work_in_flight.h): each frame waits until it is done or has run this long.
    std::chrono::milliseconds workPatience{60'000};
    // Where relative screenshot files go.
    std::filesystem::path screenshotDir = ".";
    // Notes on what the steps did; null for none.
    std::ostream* notes = nullptr;
};

// What one frame cost in real time: the engine's tick, without the wait on the network
// before it. On the manual clock this is the frame's work, whatever virtual time it stands for.
using FrameWorkObserver = std::function<void(std::chrono::nanoseconds work)>;

class Driver {
  public:
    // The engine must run on `clock`; both must outlive the driver.
    Driver(Engine& engine, ManualClock& clock, DriverOptions options = {});

    Engine& engine() const { return engine_; }
    // Virtual seconds since the driver was made.
    double elapsedSeconds() const;

    // One frame: the network settles (see DriverOptions::networkPatience), then the clock
    // moves by one frame at the engine's target rate.
    void frame();
    // Called after every frame the driver runs with its work time (none: nothing is timed).
    void onFrameWork(FrameWorkObserver observer) { frameWork_ = std::move(observer); }
    // Frames until `seconds` of virtual time have passed.
    void advance(double seconds);

    // Frames until the path names an active object (or a drawn GUI button), at most
    // `timeoutSeconds` of virtual time. Returns it (null for a GUI button).
    GameObject* waitFor(std::string_view path,
                        double timeoutSeconds = DriverOptions::kDefaultWaitSeconds);
    // A press and a release at the centre of the object's rectangle on the canvas (or of the
    // GUI button), one frame each, once a player's tap there would reach it: frames (at most
    // `timeoutSeconds` of virtual time) until the path names an active object whose centre is
    // on the canvas and the topmost widget there that takes taps is the object (or its button,
    // or a button inside it) and interactable. Fails naming what covers it if it never is.
    void tap(std::string_view path, double timeoutSeconds = DriverOptions::kDefaultWaitSeconds);
    // The same tap at once, whoever takes it (noted when not the object): for checking that
    // what covers an object, or the object while it cannot take taps, lets nothing through.
    void tapNow(std::string_view path);
    // The text the object shows (its own text widget's, else the first one below it).
    void expectText(std::string_view path, std::string_view text);
    void expectActive(std::string_view path);
    // The canvas as last drawn, as a PNG; returns where it went.
    std::filesystem::path screenshot(const std::filesystem::path& file);
    std::string tree();

  private:
    [[noreturn]] void fail(const std::string& message);
    void checkRunning(std::string_view step);
    void note(const std::string& text);
    // Where the path stands now, for failure messages.
    std::string whyNotActive(const ObjectPath& path);
    GameObject& activeObject(std::string_view step, const ObjectPath& path);
    // Where a tap on the path would go now, and whether it would reach it.
    struct TapAim {
        Vector2 point{0, 0};
        bool placed = false;  // the point is the object's centre on the canvas
        bool reachable = false;
        std::string why;  // when not reachable
    };
    TapAim aimAt(const ObjectPath& path);
    void tapCanvasPoint(Vector2 canvasPoint);

    Engine& engine_;
    ManualClock& clock_;
    DriverOptions options_;
    Clock::Duration start_;
    FrameWorkObserver frameWork_;
};

}  // namespace platform::drive

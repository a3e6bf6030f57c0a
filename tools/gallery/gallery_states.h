#pragma once
// The pieces the gallery shows, one state each: every dialog with its real texts, the dialog
// half open and half closed and with a button held, the loading overlay at two moments, the
// click guard, the version text, the main menu's banners, a sheet per theme, the app's own
// pieces and the completion movie at two moments.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace Pallix::Gallery {

struct State {
    std::string name;             // also the screenshot's file name
    std::function<void()> enter;  // brings the state up from rest
    double settleSeconds = 0.5;   // game time to let tweens and the movie get going
    std::function<void()> then;   // optional: done after settling...
    double thenSeconds = 0;       // ...followed by this much more time, and after the
                                  // screenshot by time for what it started to finish
    bool inMotion = false;        // caught mid-animation: its texts pass too fast to be read
};

// Builds the screens and the shared UI in `engine` (its render service open) and returns
// the states in the order shown. `cards`: icons per theme sheet; 0 draws no pictures at all.
std::vector<State> buildGallery(platform::Engine& engine, int cards);

// Plays the states one after another on the manual clock driving `engine`, each brought up
// and settled (and its `then` done) before `atEach` sees it.
void playStates(platform::ManualClock& clock, platform::Engine& engine,
                const std::vector<State>& states, const std::function<void(const State&)>& atEach);

}  // namespace Pallix::Gallery
